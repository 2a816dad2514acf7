// The mailing-list dialog: joins or leaves the product's mailing list, or
// sends a comment, as one mail from the address the user types to the
// list's address, through the product's mail server.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"
#include "inet/smtp/tnet_smtp.h"

#include <memory>
#include <string>

namespace orv {

class Tjoinmail : public gui::TForm {
public:
    enum Mode { JoinList = 1, LeaveList = 2, JustComment = 3 };

    ~Tjoinmail() override;
    void BuildForm() override;

    // Runs the dialog with the mode's choice checked; the mail component is
    // idle again afterwards.
    void Execute(int mode);

    // Checks the address and sends the mail; the dialog stays open.
    void SendBtnClick(QObject* sender);

    // The subject of the mail for the choice now checked.
    std::string Subject() const;

    // The mail component, made at its first use (and again after a failed
    // send) for the product's mail server, every wait at most 30 s.
    TnetSMTP& Smtp();

    gui::TGroupBox* ChoiceBox = nullptr;
    gui::TRadioButton* JoinRadio = nullptr;
    gui::TRadioButton* LeaveRadio = nullptr;
    gui::TRadioButton* CommentRadio = nullptr;
    gui::TEdit* EmailEdit = nullptr;
    gui::TMemo* CommentMemo = nullptr;
    gui::TLabel* WaitLabel = nullptr;
    gui::TButton* SendBtn = nullptr;
    gui::TButton* CloseBtn = nullptr;

private:
    // Sends the mail; false when the component failed.
    bool sendMail(const std::string& address);

    std::unique_ptr<TnetSMTP> smtp_;
    bool sending_ = false;
};

} // namespace orv
