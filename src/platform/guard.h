// The exception guard of every dispatch boundary (posted message, socket
// notification, timer, widget signal): exceptions never cross into Qt; they
// go to the application's handler instead.
#pragma once

#include <functional>

namespace orv {

// Runs fn; an exception it throws is handed to Application::handleException.
// Returns false when fn threw.
bool RunGuarded(const std::function<void()>& fn);

} // namespace orv
