/*
 * Builds the about box: a drawn program icon, the name, the version, a tagline label and a
 * clickable web address, closed by a single OK button.
 */
#include "app/dialogs/aboutbox.h"

#include "remote/messages/messages.h"

#include <QLinearGradient>
#include <QPainter>

namespace orv {

using namespace gui;

namespace {

// The built-in picture: a camera lens on the program's blue.
void DrawProgramIcon(QImage& image)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A vertical gradient fills the whole image first; the camera body and lens are then drawn
    // over it.
    QLinearGradient g(0, 0, 0, image.height());
    g.setColorAt(0, QColor(10, 36, 106));
    g.setColorAt(1, QColor(58, 110, 165));
    p.fillRect(image.rect(), g);
    const QRectF body(8, 16, image.width() - 16, image.height() - 26);
    p.setBrush(QColor(220, 220, 220));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(body, 4, 4);
    p.setBrush(QColor(30, 30, 30));
    // The lens rings share the body's centre, and their radii are fixed fractions of the body
    // height, so they scale with the image.
    p.drawEllipse(body.center(), body.height() * 0.36, body.height() * 0.36);
    p.setBrush(QColor(90, 140, 220));
    p.drawEllipse(body.center(), body.height() * 0.18, body.height() * 0.18);
}

} // namespace

std::string VersionText()
{
    const std::string tag = LoadResString(msg::VersionTag); // "Z" + YYYYMMDD
    // Only a 9-character tag is reformatted; any other length is shown unchanged. A 9-character
    // tag drops its first character and joins characters 1–4, 5–6 and 7–8 with dashes.
    if (tag.size() != 9)
        return tag;
    return tag.substr(1, 4) + "-" + tag.substr(5, 2) + "-" + tag.substr(7, 2);
}

void TAboutBox::BuildForm()
{
    setObjectName("aboutbox");
    SetCaption("About");
    resize(340, 200);
    ProgramIcon = Named(new TImage(this), "ProgramIcon");
    ProgramIcon->SetBounds(16, 16, 64, 64);
    DrawProgramIcon(ProgramIcon->Picture().Image());
    ProductName = Named(new TLabel(this, "Orvalen Remote Control"), "ProductName");
    QFont big = ProductName->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    ProductName->setFont(big);
    ProductName->setGeometry(96, 18, 236, 24);
    Version = Named(new TLabel(this, "Version " + VersionText()), "Version");
    Version->setGeometry(96, 46, 236, 20);
    Copyright = Named(new TLabel(this, "Remote control of camera hosts"), "Copyright");
    Copyright->setGeometry(96, 68, 236, 20);
    WebAddressLabel = Named(new TLabel(this, LoadResString(msg::HomePageAddress)), "WebAddressLabel");
    WebAddressLabel->ShowAccelChar = false;
    // The click handler opens this caption, so it must hold the address itself.
    WebAddressLabel->SetCaption(LoadResString(msg::HomePageAddress));
    QFont link = WebAddressLabel->font();
    link.setUnderline(true);
    WebAddressLabel->setFont(link);
    QPalette blue = WebAddressLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    WebAddressLabel->setPalette(blue);
    WebAddressLabel->setCursor(Qt::PointingHandCursor);
    WebAddressLabel->setGeometry(96, 104, 236, 20);
    WebAddressLabel->OnClick = [this](QObject* s) { WebAddressLabelClick(s); };
    OKButton = Named(new TButton(this, "OK"), "OKButton");
    OKButton->ModalResult = mrOk;
    OKButton->SetDefault(true);
    // OK is both the default and the cancel button, so either way the box closes with mrOk.
    OKButton->SetCancel(true);
    OKButton->setGeometry(132, 160, 75, 25);
}

// The modal result is not looked at, because the box only informs.
void TAboutBox::Execute() { ShowModal(); }

void TAboutBox::WebAddressLabelClick(QObject*) { Services().shellOpen(WebAddressLabel->Caption()); }

} // namespace orv
