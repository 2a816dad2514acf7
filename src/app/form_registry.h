// The application's forms: created once each, in the start-up order, and
// found by class wherever a form needs another (the password prompt, the
// thumbnail-size picker, ...). A form asked for before it exists is created
// then (forms tested on their own).
#pragma once

#include "gui/form.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace orv {

class FormRegistry {
public:
    static FormRegistry& Instance();

    // Builds a form of class F (BuildForm, then OnCreate) and keeps it.
    template <class F> F* Create()
    {
        F* form = gui::CreateForm<F>();
        add(std::type_index(typeid(F)), form);
        return form;
    }

    template <class F> F* Find() const { return static_cast<F*>(find(std::type_index(typeid(F)))); }

    template <class F> F& Get()
    {
        if (F* form = Find<F>())
            return *form;
        return *Create<F>();
    }

    // The forms in creation order.
    std::vector<gui::TForm*> Forms() const;

    // Frees every form, the last created first.
    void DestroyAll();

private:
    struct Entry {
        std::type_index type;
        std::unique_ptr<gui::TForm> form;
    };
    void add(std::type_index type, gui::TForm* form);
    gui::TForm* find(std::type_index type) const;

    std::vector<Entry> entries_;
};

} // namespace orv
