/*
 * Pictures forms for the gallery. Grab shows the form and lets events run, then calls OnShown. It
 * then saves one PNG per page when the form has a page control with two or more pages, or else one
 * PNG of the whole form. Afterwards it restores the active page, any hidden tabs and the form's
 * visibility. Each save appends to shots_, and WriteIndex turns that list into gallery.txt, so all
 * grabs must come before WriteIndex. File names start with FormClassName, which demangles the
 * form's runtime type and drops its namespaces.
 */
#include "gallery_capture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QTextStream>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>

namespace orvgallery {

namespace {

// "Remote Host Details" -> "RemoteHostDetails": a page's part of a file name.
QString PageName(const std::string& caption, int index)
{
    // Only ASCII letters and digits are kept. A caption with none, such as an empty one, falls
    // back to the page index, so the third page becomes "2".
    QString name;
    for (char c : caption)
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += QLatin1Char(c);
    return name.isEmpty() ? QString::number(index) : name;
}

orv::gui::TPageControl* OnlyPageControl(orv::gui::TForm& form)
{
    const auto all = form.findChildren<orv::gui::TPageControl*>();
    // A form with two or more page controls gets none chosen, so without an explicit `pages` it is
    // saved as a single picture.
    return all.size() == 1 ? all.front() : nullptr;
}

// Lets the form lay itself out and background readers (a folder tree's)
// deliver, for a short while.
void Settle()
{
    QElapsedTimer clock;
    clock.start();
    // Events are processed in slices of at most 20 ms until 150 ms have passed, whether or not
    // anything is pending.
    while (clock.elapsed() < 150)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

QString FormClassName(const orv::gui::TForm& form)
{
    const char* mangled = typeid(form).name();
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free. On failure status is nonzero and the
    // mangled name is used as it stands.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    QString name = QString::fromLatin1(status == 0 && plain ? plain.get() : mangled);
    // "orv::TPreferences" becomes "TPreferences"; deeper namespaces also reduce to the last part.
    const qsizetype colon = name.lastIndexOf(QLatin1String("::"));
    return colon >= 0 ? name.mid(colon + 2) : name;
}

void GalleryCapture::Grab(orv::gui::TForm& form, orv::gui::TPageControl* pages)
{
    const QString base = FormClassName(form);
    const bool wasVisible = form.isVisible();
    form.show();
    Settle();
    if (OnShown)
        OnShown(form);
    if (!pages)
        pages = OnlyPageControl(form);
    // A single-page control gives one file named after the class alone, with no page suffix.
    if (!pages || pages->PageCount() < 2) {
        save(form, base);
    } else {
        const int active = pages->ActivePageIndex();
        for (int i = 0; i < pages->PageCount(); ++i) {
            orv::gui::TTabSheet* page = pages->Pages(i);
            const bool hidden = !pages->TabVisible(page);
            if (hidden) // a hidden page is pictured too, with its tab shown for the picture
                pages->SetTabVisible(page, true);
            pages->SetActivePageIndex(i);
            Settle();
            save(form, base + "-" + PageName(page->Caption(), i));
            if (hidden)
                pages->SetTabVisible(page, false);
        }
        // The page the form showed before the grab is made active again.
        pages->SetActivePageIndex(active);
    }
    if (!wasVisible)
        form.hide();
}

void GalleryCapture::save(QWidget& form, const QString& name)
{
    const QPixmap picture = form.grab();
    const QString file = name + ".png";
    if (!picture.save(QDir(folder_).filePath(file), "PNG"))
        throw std::runtime_error("cannot write " + QDir(folder_).filePath(file).toStdString());
    // Only the bare file name is stored, relative to folder_, which is the form gallery.txt lists.
    shots_.push_back({file, picture.width(), picture.height()});
}

bool GalleryCapture::WriteIndex() const
{
    QFile index(QDir(folder_).filePath(QStringLiteral("gallery.txt")));
    if (!index.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&index);
    for (const Shot& s : shots_)
        out << s.file << ' ' << s.width << ' ' << s.height << '\n';
    return out.status() == QTextStream::Ok;
}

} // namespace orvgallery
