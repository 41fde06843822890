#pragma once
// The program's command line: `polvec [FILE.cry]`. A desktop opens a
// double-clicked data file this way.

#include <QString>
#include <QStringList>

// The data file among the positional arguments, as an absolute path; a
// "file:" URL names its local file. Empty when none is given; of several, the first.
QString DataFileArgument(const QStringList& positional);
