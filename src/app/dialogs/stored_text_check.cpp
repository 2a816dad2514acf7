/*
 * Checks dialog text fields against the Windows-1252 code page before they are stored. Fits reads
 * a line edit's text or a combo box's current text and converts it. StoredTextsFit walks the
 * fields in order and stops at the first one that does not fit, shows the single message
 * TextCannotBeStoredText builds, and moves the focus to that field.
 */
#include "app/dialogs/stored_text_check.h"

#include "gui/services.h"
#include "platform/text/windows1252.h"

#include <QComboBox>
#include <QLineEdit>
#include <cstdio>

namespace orv {

std::string FieldNameOf(const std::string& caption)
{
    // "Name: " becomes "Name"; an empty caption, or one made only of blanks and colons, gives an
    // empty name.
    const size_t end = caption.find_last_not_of(" :");
    return end == std::string::npos ? std::string() : caption.substr(0, end + 1);
}

std::string TextCannotBeStoredText(const std::string& field, char32_t character)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(character));
    return "\"" + field + "\" holds a character that cannot be stored (" + code
           + "): settings hold only the characters of the Windows-1252 code page";
}

namespace {

// False (and the first character that cannot be stored) when the text of the
// control holds one.
bool Fits(const QWidget* control, char32_t& misfit)
{
    // A control that is neither a line edit nor a combo box leaves the text empty, which always
    // fits.
    QString text;
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        text = edit->text();
    else if (const auto* combo = qobject_cast<const QComboBox*>(control))
        text = combo->currentText();
    bool fits = true;
    ToWindows1252(text, &fits, &misfit);
    return fits;
}

} // namespace

bool StoredTextFits(const QWidget* control)
{
    char32_t misfit = 0;
    return Fits(control, misfit);
}

bool StoredTextsFit(const std::vector<StoredTextField>& fields)
{
    for (const StoredTextField& f : fields) {
        char32_t misfit = 0;
        if (Fits(f.control, misfit))
            continue;
        gui::MessageDlg(TextCannotBeStoredText(f.name, misfit), gui::TMsgDlgType::mtError, gui::mbOK);
        f.control->setFocus();
        return false;
    }
    return true;
}

} // namespace orv
