/*
 * Runs a callable and hands any exception it throws to the application's handler, returning
 * whether it finished without throwing.
 */
#include "platform/guard.h"

#include "platform/application.h"

#include <exception>

namespace orv {

bool RunGuarded(const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Application::instance().handleException(e.what());
    } catch (...) {
        Application::instance().handleException("Unknown error");
    }
    return false;
}

} // namespace orv
