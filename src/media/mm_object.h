// The observable base of the multimedia library's persistent objects: an
// update count and two notifications. A change outside BeginUpdate/EndUpdate
// fires OnChange at once; inside, OnChanging fires at the first BeginUpdate
// and OnChange once at the last EndUpdate.
#pragma once

#include <cstdint>
#include <functional>

namespace orv::media {

class TMMObject {
public:
    using TMMNotifyEvent = std::function<void(TMMObject* sender)>;

    TMMObject() = default;
    virtual ~TMMObject() = default;
    TMMObject(const TMMObject&) = delete;
    TMMObject& operator=(const TMMObject&) = delete;

    void BeginUpdate();
    void EndUpdate();
    int32_t UpdateCount() const { return updateCount_; }

    TMMNotifyEvent OnChanging;
    TMMNotifyEvent OnChange;

protected:
    // The change notification: changing = true runs DoChanging, false runs
    // DoChanged.
    virtual void Changed(bool changing);
    // Fire OnChanging / OnChange when no update is running.
    virtual void DoChanging();
    virtual void DoChanged();

private:
    int32_t updateCount_ = 0;
};

} // namespace orv::media
