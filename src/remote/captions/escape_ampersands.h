// Texts shown in controls that take "&" as an accelerator mark.
#pragma once

#include <QString>

namespace orv {

// The text with every "&" doubled, so that it shows as written.
QString EscapeAmpersands(const QString& text);

} // namespace orv
