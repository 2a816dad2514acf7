// Texts a dialog stores in a record or sends to the host hold one byte a
// character (Windows-1252). Before OK or Save takes them, the dialog checks
// its text fields: a character no byte can hold is refused with a message
// that names the field, and that field gets the focus, instead of being
// stored as "?".
#pragma once

#include <QWidget>
#include <vector>
#include <string>

namespace orv {

struct StoredTextField {
    QWidget* control; // a line edit or an editable combo box
    std::string name; // as the message names the field
};

// True when the control's text can be stored.
bool StoredTextFits(const QWidget* control);

// True when every field's text can be stored; else the message for the
// first field that cannot, and false.
bool StoredTextsFit(const std::vector<StoredTextField>& fields);

// A label's caption as a field's name: without a trailing colon and blanks.
std::string FieldNameOf(const std::string& caption);

// The message for a field holding a character that cannot be stored.
std::string TextCannotBeStoredText(const std::string& field, char32_t character);

} // namespace orv
