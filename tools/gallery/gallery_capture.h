// Writes the gallery's pictures: <FormClass>[-<page>].png, and remembers
// each file with its size for gallery.txt.
#pragma once

#include "gui/form.h"
#include "gui/page_control.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace orvgallery {

class GalleryCapture {
public:
    explicit GalleryCapture(const QString& folder) : folder_(folder) {}

    void Grab(orv::gui::TForm& form, orv::gui::TPageControl* pages);

    // Called with each form once it shows, before it is pictured (a test
    // looks at where it opened).
    std::function<void(orv::gui::TForm&)> OnShown;

    struct Shot {
        QString file;
        int width, height;
    };
    const std::vector<Shot>& Shots() const { return shots_; }
    // Writes gallery.txt: "file width height", one line per picture.
    bool WriteIndex() const;

private:
    void save(QWidget& form, const QString& name);

    QString folder_;
    std::vector<Shot> shots_;
};

// The form's class without namespace ("TPreferences").
QString FormClassName(const orv::gui::TForm& form);

} // namespace orvgallery
