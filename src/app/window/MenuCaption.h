#pragma once
// A menu caption carries its accelerator letter as "&" before the letter (Alt
// and the letter opens the menu, the letter is underlined); "&&" is a shown "&".

#include <QChar>
#include <QString>

// The caption as the menu shows it: "C&hart" -> "Chart".
QString ShownCaption(const QString& text);
// The accelerator letter, upper case; a null QChar when there is none.
QChar CaptionMnemonic(const QString& text);
