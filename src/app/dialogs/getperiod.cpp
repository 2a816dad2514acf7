/*
 * Builds a form with two date-time pickers, for a start and an end, and an OK button that closes
 * it with mrOk. Execute loads both values into the pickers, runs modally and copies them back only
 * on OK.
 */
#include "app/dialogs/getperiod.h"

namespace orv {

using namespace gui;

void Tgetperiod::BuildForm()
{
    setObjectName("getperiod");
    SetCaption("Select Time Period");
    resize(232, 120);
    Label1 = new TLabel(this, "Start Time");
    Label1->setGeometry(12, 14, 80, 20);
    stp = Named(new TDateTimePicker(this), "stp");
    stp->setGeometry(100, 12, 120, 24);
    Label1->SetFocusControl(stp);
    Label2 = new TLabel(this, "End Time");
    Label2->setGeometry(12, 46, 80, 20);
    etp = Named(new TDateTimePicker(this), "etp");
    etp->setGeometry(100, 44, 120, 24);
    Label2->SetFocusControl(etp);
    OKBtn = Named(new TButton(this, "OK"), "OKBtn");
    // Only OK sets mrOk. Any other end of the modal run leaves start and end as they were passed
    // in.
    OKBtn->ModalResult = mrOk;
    OKBtn->SetDefault(true);
    OKBtn->setGeometry(78, 84, 75, 25);
}

bool Tgetperiod::Execute(double& start, double& end)
{
    // The values are day counts, passed through to the pickers unchanged.
    stp->SetDateTime(start);
    etp->SetDateTime(end);
    if (ShowModal() != mrOk)
        return false;
    start = stp->DateTime();
    end = etp->DateTime();
    return true;
}

} // namespace orv
