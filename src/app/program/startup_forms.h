// The start-up order of the program's forms.
#pragma once

#include "app/form_registry.h"

namespace orv {

// Creates the 47 forms, the main window first (its OnCreate runs at once).
// The camera bar is not among them: it is created when it is first shown.
void CreateStartupFormsInOrder(FormRegistry& forms);

} // namespace orv
