#include "gui/theme_icon.h"

#include <QStandardPaths>
#include <QStringList>

namespace orv::gui {

namespace {
// Without a desktop session's platform theme (offscreen, a bare X server)
// Qt searches no icon folders and names no theme: search the XDG data
// folders' "icons" too, and let the fallback theme serve alone.
void PrepareIconLookup()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons", QStandardPaths::LocateDirectory))
        if (!paths.contains(folder))
            paths << folder;
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(kFallbackIconTheme);
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(kFallbackIconTheme);
}
} // namespace

QIcon ThemeIcon(const char* name)
{
    PrepareIconLookup();
    const QString themed = QString::fromLatin1(name);
    return QIcon::hasThemeIcon(themed) ? QIcon::fromTheme(themed) : QIcon();
}

} // namespace orv::gui
