/*
 * A nesting counter for batched change notifications. Changed dispatches to DoChanging or
 * DoChanged, and each of these fires its handler only when the count is 0.
 */
#include "media/mm_object.h"

namespace orv::media {

void TMMObject::BeginUpdate()
{
    // OnChanging fires before the count rises, the only moment it is still 0. OnChange fires after
    // the count falls back to 0.
    if (updateCount_ == 0)
        Changed(true);
    ++updateCount_;
}

void TMMObject::EndUpdate()
{
    --updateCount_;
    if (updateCount_ == 0)
        Changed(false);
}

void TMMObject::Changed(bool changing)
{
    if (changing)
        DoChanging();
    else
        DoChanged();
}

void TMMObject::DoChanging()
{
    if (updateCount_ == 0 && OnChanging) {
        const TMMNotifyEvent handler = OnChanging; // the handler may replace itself
        handler(this);
    }
}

void TMMObject::DoChanged()
{
    if (updateCount_ == 0 && OnChange) {
        const TMMNotifyEvent handler = OnChange;
        handler(this);
    }
}

} // namespace orv::media
