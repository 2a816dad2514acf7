/*
 * Builds the FTP settings form from a table of five edit rows, plus two option boxes and
 * OK/Cancel, and moves an FtpSettingsRecord into and out of it. Execute fills every control from
 * the record and writes them all back only on OK. OK first checks that all five texts fit their
 * stored size.
 */
#include "app/dialogs/ftpsettingdlg.h"

#include "app/dialogs/stored_text_check.h"

#include <array>

namespace orv {

using namespace gui;

void Tftpsettingdlg::BuildForm()
{
    setObjectName("ftpsettingdlg");
    SetCaption("FTP Global Settings");
    // edit points at the member that receives the created control, so the same table serves both
    // the layout and the OK check.
    struct EditRow {
        TEdit** edit;
        const char* name;
        const char* caption;
    };
    const std::array<EditRow, 5> rows = {{
        {&RemoteHostEdit, "RemoteHostEdit", "Remote Host:"},
        {&UserNameEdit, "UserNameEdit", "Username:"},
        {&PasswordEdit, "PasswordEdit", "Password"},
        {&RemotePathEdit, "RemotePathEdit", "Remote Path:"},
        {&AlarmPathEdit, "AlarmPathEdit", "Alarm RemotePath:"},
    }};
    // Rows start at y 12 and step by 30, so the fifth row is at 132 and the option boxes follow at
    // 162.
    int y = 12;
    for (const EditRow& row : rows) {
        *row.edit = Named(new TEdit(this), row.name);
        (*row.edit)->setGeometry(130, y, 260, 24);
        auto* label = new TLabel(this, row.caption);
        label->SetFocusControl(*row.edit);
        label->setGeometry(12, y + 3, 114, 18);
        y += 30;
    }
    PasswordEdit->SetPasswordChar('*');
    PassiveCheck = Named(new TCheckBox(this, "Use Passive Mode"), "PassiveCheck");
    PassiveCheck->setGeometry(130, y, 260, 20);
    LogFileCheck = Named(new TCheckBox(this, "Write FTP Logfile"), "LogFileCheck");
    LogFileCheck->setGeometry(130, y + 24, 260, 20);
    // Buttons stand at 162 + 56 = 218, and the form height is 218 + 37 = 255.
    y += 56;
    OKBtn = Named(new TButton(this, "OK"), "OKBtn");
    // rows is captured by copy; the TEdit** pointers inside it point into this dialog's own
    // members.
    OKBtn->OnClick = [this, rows](QObject*) {
        std::vector<StoredTextField> fields;
        for (const EditRow& row : rows)
            fields.push_back({*row.edit, FieldNameOf(row.caption)});
        if (StoredTextsFit(fields))
            SetModalResult(mrOk);
    };
    OKBtn->SetDefault(true);
    OKBtn->setGeometry(234, y, 75, 25);
    CancelBtn = Named(new TButton(this, "Cancel"), "CancelBtn");
    CancelBtn->ModalResult = mrCancel;
    CancelBtn->SetCancel(true);
    CancelBtn->setGeometry(315, y, 75, 25);
    resize(402, y + 37);
}

bool Tftpsettingdlg::Execute(FtpSettingsRecord& record)
{
    RemoteHostEdit->SetText(record.RemoteHost());
    UserNameEdit->SetText(record.UserName());
    PasswordEdit->SetText(record.Password());
    RemotePathEdit->SetText(record.RemotePath());
    AlarmPathEdit->SetText(record.AlarmRemotePath());
    PassiveCheck->SetChecked(record.UsePassiveMode());
    LogFileCheck->SetChecked(record.WriteLogFile());
    // Cancel returns before any setter runs, so the record stays as it was.
    if (ShowModal() != mrOk)
        return false;
    // The record's fields take at most 255 characters each.
    record.SetRemoteHost(RemoteHostEdit->Text());
    record.SetUserName(UserNameEdit->Text());
    record.SetPassword(PasswordEdit->Text());
    record.SetRemotePath(RemotePathEdit->Text());
    record.SetAlarmRemotePath(AlarmPathEdit->Text());
    record.SetUsePassiveMode(PassiveCheck->Checked());
    record.SetWriteLogFile(LogFileCheck->Checked());
    return true;
}

} // namespace orv
