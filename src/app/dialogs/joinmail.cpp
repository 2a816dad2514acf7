/*
 * Runs the mailing-list dialog. Execute checks the radio button for the given mode and runs the
 * dialog modally. Send checks the typed address, shows a wait label and hourglass while sendMail
 * fills the SMTP component and sets it sending, then reports the outcome. The subject follows
 * whichever radio button is checked, and the memo's lines are the body. A failed send drops the
 * component, so Smtp makes a new one next time.
 */
#include "app/dialogs/joinmail.h"

#include "gui/cursor.h"
#include "remote/messages/messages.h"
#include "remote/messages/product_endpoints.h"

namespace orv {

using namespace gui;

Tjoinmail::~Tjoinmail() = default;

void Tjoinmail::BuildForm()
{
    setObjectName("joinmail");
    SetCaption("Join Orvalen Mailing List");
    resize(420, 330);
    ChoiceBox = Named(new TGroupBox(this), "ChoiceBox");
    ChoiceBox->setGeometry(12, 8, 396, 84);
    JoinRadio = Named(new TRadioButton(ChoiceBox, "Join the mailing list"), "JoinRadio");
    JoinRadio->setGeometry(12, 8, 372, 22);
    LeaveRadio = Named(new TRadioButton(ChoiceBox, "Leave the mailing list"), "LeaveRadio");
    LeaveRadio->setGeometry(12, 32, 372, 22);
    CommentRadio = Named(new TRadioButton(ChoiceBox, "Just send a comment"), "CommentRadio");
    CommentRadio->setGeometry(12, 56, 372, 22);

    auto* emailLabel = new TLabel(this, "Your E-Mail address : ");
    emailLabel->setGeometry(12, 102, 150, 20);
    EmailEdit = Named(new TEdit(this), "EmailEdit");
    EmailEdit->setGeometry(164, 100, 244, 24);
    emailLabel->SetFocusControl(EmailEdit);

    auto* commentLabel = new TLabel(this, "Comment (optional) ");
    commentLabel->setGeometry(12, 132, 396, 20);
    CommentMemo = Named(new TMemo(this), "CommentMemo");
    CommentMemo->setGeometry(12, 154, 396, 120);
    commentLabel->SetFocusControl(CommentMemo);

    WaitLabel = Named(new TLabel(this, "Please wait....sending ...."), "WaitLabel");
    WaitLabel->setGeometry(12, 290, 200, 20);
    WaitLabel->setVisible(false);
    SendBtn = Named(new TButton(this, "Send"), "SendBtn");
    SendBtn->setGeometry(240, 288, 80, 25);
    SendBtn->OnClick = [this](QObject* s) { SendBtnClick(s); };
    CloseBtn = Named(new TButton(this, "Close"), "CloseBtn");
    CloseBtn->ModalResult = mrCancel;
    CloseBtn->SetCancel(true);
    CloseBtn->setGeometry(328, 288, 80, 25);
}

TnetSMTP& Tjoinmail::Smtp()
{
    if (!smtp_) {
        // The server is set while no connection exists: the component keeps
        // its connection from one send to the next.
        auto smtp = std::make_unique<TnetSMTP>();
        // Host and port come from the mail endpoint, read once for each component made.
        const MailServerAddress server = MailServerEndpoint();
        smtp->SetMailPort(server.port);
        smtp->SetMailServer(server.host);
        smtp->SetTimeout(kOnlineTimeoutMs);
        smtp_ = std::move(smtp);
    }
    return *smtp_;
}

void Tjoinmail::Execute(int mode)
{
    // A mode outside 1..3 leaves all three unchecked, and Subject then falls through to the
    // comment subject.
    JoinRadio->SetChecked(mode == JoinList);
    LeaveRadio->SetChecked(mode == LeaveList);
    CommentRadio->SetChecked(mode == JustComment);
    EmailEdit->setFocus();
    ShowModal();
    // Only a component already made is set idle; closing without sending makes none.
    if (smtp_)
        smtp_->SetAction(smtpIdle);
}

std::string Tjoinmail::Subject() const
{
    if (JoinRadio->Checked())
        return "ORVRCMSG Subscribe";
    if (LeaveRadio->Checked())
        return "ORVRCMSG UnSubscribe";
    return "ORVRCMSG Comment";
}

void Tjoinmail::SendBtnClick(QObject*)
{
    // A click while a send runs (its wait lets clicks through) is not a second send.
    if (sending_)
        return;
    const std::string address = EmailEdit->Text();
    // Only two checks are made, not empty and containing '@', so "x@" passes.
    if (address.empty()) {
        ShowMessage(LoadResString(msg::EnterYourEmailAddress));
        EmailEdit->setFocus();
        return;
    }
    if (address.find('@') == std::string::npos) {
        ShowMessage(LoadResString(msg::EnterValidEmailAddress));
        EmailEdit->setFocus();
        return;
    }
    SetScreenCursor(TCursor::crHourGlass);
    WaitLabel->setVisible(true);
    // Painted at once so it shows before the send begins.
    WaitLabel->repaint();
    // sendMail catches std::exception, so a failed send still reaches the reset below.
    sending_ = true;
    const bool sent = sendMail(address);
    sending_ = false;
    SetScreenCursor(TCursor::crDefault);
    WaitLabel->setVisible(false);
    ShowMessage(LoadResString(sent ? msg::RequestSentOk : msg::UnableToSendRequest));
}

bool Tjoinmail::sendMail(const std::string& address)
{
    try {
        TnetSMTP& smtp = Smtp();
        smtp.SetSubject(Subject());
        // The recipient list holds one address, the list's address from the message resources.
        smtp.SetSendTo({LoadResString(msg::MailingListAddress)});
        smtp.SetFrom(address);
        smtp.SetReplyTo(address);
        // The body is the memo's lines as typed, even when the comment is left empty.
        smtp.SetMessageText(CommentMemo->Lines());
        smtp.SetAction(smtpSend);
        // True once the send action was set without throwing.
        return true;
    } catch (const std::exception&) {
        // Every failure gets the one text. The next send starts afresh: a
        // new component looks the server up again and connects anew.
        smtp_.reset();
        return false;
    }
}

} // namespace orv
