// The list type that holds the cameras of a camera manager. It keeps plain
// pointers: after creation it does not own its items (the manager frees the
// cameras itself), so destroying or clearing the list leaves them alive.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv {

// Raised for an index outside a list.
class EListError : public std::out_of_range {
public:
    explicit EListError(std::int32_t index)
        : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")")
    {
    }
};

// The abstract list of object references (0-based).
template <class T>
class tqdlist {
public:
    virtual ~tqdlist() = default;

    virtual T* Get(std::int32_t index) const = 0;
    virtual void Put(std::int32_t index, T* item) = 0;
    virtual void SetOwnsObjects(bool owns) = 0;
    virtual std::int32_t GetCount() const = 0;
    virtual std::int32_t Reserved() const = 0; // a slot kept for the layout; always 0
    virtual std::int32_t Add(T* item) = 0;
    virtual void Clear() = 0;
};

// The camera list: not owning its items unless SetOwnsObjects(true) is called,
// in which case Clear, Put over an item and destruction free the items dropped.
template <class T>
class twebcamlist1 final : public tqdlist<T> {
public:
    twebcamlist1() = default;
    ~twebcamlist1() override { freeOwned(); }
    twebcamlist1(const twebcamlist1&) = delete;
    twebcamlist1& operator=(const twebcamlist1&) = delete;

    T* Get(std::int32_t index) const override { return items_[checked(index)]; }

    void Put(std::int32_t index, T* item) override
    {
        T*& slot = items_[checked(index)];
        if (owns_ && slot != item)
            delete slot;
        slot = item;
    }

    void SetOwnsObjects(bool owns) override { owns_ = owns; }
    std::int32_t GetCount() const override { return static_cast<std::int32_t>(items_.size()); }
    std::int32_t Reserved() const override { return 0; }

    std::int32_t Add(T* item) override
    {
        items_.push_back(item);
        return GetCount() - 1;
    }

    void Clear() override
    {
        freeOwned();
        items_.clear();
    }

private:
    std::size_t checked(std::int32_t index) const
    {
        if (index < 0 || index >= GetCount())
            throw EListError(index);
        return static_cast<std::size_t>(index);
    }

    void freeOwned()
    {
        if (owns_)
            for (T* item : items_)
                delete item;
    }

    std::vector<T*> items_;
    bool owns_ = false;
};

// The view of a camera collection that the camera-selection dialog uses: the
// collection may have no list yet; items are numbered from 1.
template <class T>
class CameraCollection {
public:
    explicit CameraCollection(const tqdlist<T>* list = nullptr) : list_(list) {}

    void SetList(const tqdlist<T>* list) { list_ = list; }

    // 0 when there is no list.
    std::int32_t GetCount() const { return list_ ? list_->GetCount() : 0; }

    // The item numbered 1..GetCount(); nullptr for any other number.
    T* GetItem(std::int32_t number) const
    {
        if (number < 1 || number > GetCount())
            return nullptr;
        return list_->Get(number - 1);
    }

private:
    const tqdlist<T>* list_;
};

} // namespace orv
