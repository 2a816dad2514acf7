// "FTP Global Settings": the FTP server, login, remote paths and two options
// of the FTPSETTINGS record, edited in place when closed with OK.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"
#include "remote/settings/ftp_settings_record.h"

namespace orv {

class Tftpsettingdlg : public gui::TForm {
public:
    void BuildForm() override;

    // Fills the controls from the record and runs the dialog; on OK stores
    // the five texts (each cut to 255 characters) and the two options back
    // and returns true. Cancel leaves the record as it was.
    bool Execute(FtpSettingsRecord& record);

    gui::TEdit* RemoteHostEdit = nullptr;
    gui::TEdit* UserNameEdit = nullptr;
    gui::TEdit* PasswordEdit = nullptr;
    gui::TEdit* RemotePathEdit = nullptr;
    gui::TEdit* AlarmPathEdit = nullptr;
    gui::TCheckBox* PassiveCheck = nullptr;
    gui::TCheckBox* LogFileCheck = nullptr;
    gui::TButton* OKBtn = nullptr;
    gui::TButton* CancelBtn = nullptr;
};

} // namespace orv
