// The picture printer: pictures go onto printed pages laid out as rows x
// columns cells, each picture into the next cell. A full page is printed at
// once; a page that is not full stays open until it is sent or cancelled.
// Each page is one document (one print job) of the print target.
//
// The main window makes one at start-up and shares it with the MJPEG player.
#pragma once

#include "gui/canvas.h"
#include "gui/print_target.h"

#include <QImage>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orv {

// A printing request refused: "Zero pics per page!", "Cannot change this
// while printing", a picture that cannot be read.
class PrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class tacprinter {
public:
    // Prints through the target (the print service's, or a test's).
    explicit tacprinter(std::unique_ptr<gui::TPrintTarget> target);
    // A page still open is dropped (nothing printed, no file left).
    ~tacprinter();
    tacprinter(const tacprinter&) = delete;
    tacprinter& operator=(const tacprinter&) = delete;

    // Pictures per column (rows of a page) and per row (columns); refused
    // with "Cannot change this while printing" while a page is open.
    void SetRows(int32_t n);
    void SetColumns(int32_t n);

    // Prints one picture into the next cell. Below 9 bits per pixel on the
    // screen the picture is taken from its JPEG bytes, decoded anew at full
    // size in 24-bit colour; otherwise its bitmap is taken as it is. False
    // when no page could be opened because the user chose no file for it.
    // The printer works on its own copies: opening a page may run a file
    // dialog, whose event loop goes on delivering pictures and may replace
    // or free the caller's.
    bool PrintPicture(QImage bitmap, std::string_view jpeg, int screenBitsPerPixel, std::string caption);
    // Places the bitmap into the next cell, opening a page when none is open;
    // the page is printed once its last cell is filled. False, placing
    // nothing, when the user chose no file for a new page. Takes its own
    // copies, as PrintPicture does (a QImage copy shares the pixels until
    // either side writes).
    bool AddPicture(QImage bitmap, std::string caption);

    // Opens a page: a new document of the target. "Zero pics per page!" when
    // there are no cells.
    void BeginPage();
    // Prints the open page with the pictures placed so far ("Send Current
    // Page to Printer"); nothing when none is open. A target's failure is
    // raised after the page is closed.
    void EndPage();
    // Drops the open page, printing nothing ("Cancel Printing"); nothing when
    // none is open.
    void Abort();

    // Draws the bitmap, with its caption and frame when those are on, into
    // the cell of picture number Count() on the open page.
    void DrawCell(const QImage& bitmap, const std::string& caption);

    // ----- state
    bool Open() const { return open_; }
    int32_t PageNumber() const { return pageNumber_; }
    int32_t Count() const { return count_; }
    int32_t Rows() const { return rows_; }
    int32_t Columns() const { return columns_; }
    int32_t Jobs() const { return jobs_; }
    gui::TPrintTarget& Target() { return *target_; }
    const gui::TPrintTarget& Target() const { return *target_; }

    // ----- drawing settings (the main window and the player keep captions
    // and frame off)
    double Margin = 0.01;   // of the page's width (gaps across) and height (gaps down)
    bool Captions = false;  // a caption under each picture
    bool Frame = false;     // five black rings around each picture
    std::string FontName = "Arial";
    int32_t FontSize = 10;  // points
    int32_t FontColour = 0; // TColor
    uint8_t FontStyle = 0;  // gui::TFontStyle bits

    // Inset of the picture inside its cell when the frame is on.
    static constexpr int kFrameInset = 14;
    static constexpr int kFrameRings = 5;

private:
    gui::TFont captionFont() const;

    std::unique_ptr<gui::TPrintTarget> target_;
    bool open_ = false;
    int32_t pageNumber_ = 1;
    int32_t count_ = 0;
    int32_t rows_ = 0;
    int32_t columns_ = 0;
    int32_t jobs_ = 0;
};

} // namespace orv
