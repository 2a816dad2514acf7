// orvrc-gallery DIR [FORM...]: writes a picture of every form of the gallery
// table (or of the forms named) into DIR, offscreen, with fixed sample data,
// and DIR/gallery.txt listing each file with its width and height.
#include "gallery.h"
#include "gallery_capture.h"
#include "tool_options.h"

#include "app/form_registry.h"
#include "platform/application.h"
#include "gui/color.h"
#include "gui/services.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <set>

using namespace orv::gui;

int main(int argc, char** argv)
{
    // The words are checked before anything is made: a mistyped option
    // must not become a folder of pictures.
    const orvtools::ToolOptions tool("orvrc-gallery", "usage: orvrc-gallery DIR [FORM...]\n"
                                                      "  a picture of every form (or of the FORMs named) in DIR\n");
    const std::vector<std::string> words = tool.Operands(argc, argv);
    if (words.empty())
        tool.Fail("give DIR");
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const QString out = QDir(QString::fromLocal8Bit(words[0].c_str())).absolutePath();
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "orvrc-gallery: cannot create %s\n", words[0].c_str());
        return 1;
    }
    const std::set<std::string> only(words.begin() + 1, words.end());

    // A scratch program folder and settings store: nothing of the user's is read or written.
    QTemporaryDir scratch;
    QDir(scratch.path()).mkpath("home");
    QDir(scratch.path()).mkpath("registry");
    setenv("ORVRC_HOME", (scratch.path() + "/home").toLocal8Bit().constData(), 1);
    setenv("ORVRC_REGISTRY_DIR", (scratch.path() + "/registry").toLocal8Bit().constData(), 1);
    setenv("ORVRC_PRINT_DIR", scratch.path().toLocal8Bit().constData(), 1);
    QDir::setCurrent(scratch.path() + "/home");

    orv::Application& application = orv::Application::instance();
    application.setTitle("Orvalen Remote Control");
    ApplySystemColorPalette();
    int failures = 0;
    application.setExceptionHandler([&](const std::string& message) {
        std::fprintf(stderr, "orvrc-gallery: error: %s\n", message.c_str());
        ++failures;
    });

    orvgallery::GalleryCapture capture(out);
    ScopedServices services(orvgallery::GalleryServices(capture));

    for (const orvgallery::GalleryEntry& entry : orvgallery::GalleryForms()) {
        if (!only.empty() && !only.count(entry.form))
            continue;
        orvgallery::GallerySample sample(capture);
        const size_t before = capture.Shots().size();
        try {
            entry.show(sample);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "orvrc-gallery: %s: %s\n", entry.form, e.what());
            ++failures;
        }
        if (capture.Shots().size() == before) {
            std::fprintf(stderr, "orvrc-gallery: %s: no picture taken\n", entry.form);
            ++failures;
        }
    }
    orv::FormRegistry::Instance().DestroyAll();
    if (!capture.WriteIndex()) {
        std::fprintf(stderr, "orvrc-gallery: cannot write gallery.txt\n");
        return 1;
    }
    std::printf("orvrc-gallery: %zu pictures in %s\n", capture.Shots().size(), out.toLocal8Bit().constData());
    return failures ? 1 : 0;
}
