#include "gui/theme_icon.h"

#include <QStandardPaths>
#include <QStringList>

namespace orv::gui {

namespace {
// Without a desktop session's platform theme (offscreen) Qt searches no icon
// folders: the XDG data folders' "icons" are searched too. Whatever theme the
// platform names (none offscreen, "hicolor" on a bare X server, the desktop's
// own in a session; a theme without the program's names would leave drawn
// stand-ins), the program's theme comes first and the named one serves only
// what it lacks. Looked at again at each lookup, so a theme named later gets
// the same treatment.
void PrepareIconLookup()
{
    static bool searched = false;
    if (!searched) {
        searched = true;
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& folder :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons", QStandardPaths::LocateDirectory))
            if (!paths.contains(folder))
                paths << folder;
        QIcon::setThemeSearchPaths(paths);
    }
    const QString program = QString::fromLatin1(kProgramIconTheme);
    const QString named = QIcon::themeName();
    if (named == program)
        return;
    QIcon::setThemeName(program);
    QIcon::setFallbackThemeName(named.isEmpty() ? program : named);
}
} // namespace

QIcon ThemeIcon(const char* name)
{
    PrepareIconLookup();
    const QString themed = QString::fromLatin1(name);
    return QIcon::hasThemeIcon(themed) ? QIcon::fromTheme(themed) : QIcon();
}

} // namespace orv::gui
