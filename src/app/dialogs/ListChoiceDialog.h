#pragma once
// The real list to choose from: the request's text, its rows in a table and
// one button per answer; answers that need a row wait for one, and those that
// do not apply to the selected row are off.

#include "app/dialogs/DialogProvider.h"

// Shows the list over `parent` until an answer is chosen or the box is closed.
ListChoice RunListChoiceDialog(QWidget* parent, const ListChoiceRequest& request);
