/*
 * Keeps each form together with its class's type_index. find returns the first entry of a class,
 * and DestroyAll frees the forms newest first.
 */
#include "app/form_registry.h"

namespace orv {

FormRegistry& FormRegistry::Instance()
{
    static FormRegistry* registry = new FormRegistry; // freed form by form in DestroyAll
    return *registry;
}

void FormRegistry::add(std::type_index type, gui::TForm* form)
{
    entries_.push_back(Entry{type, std::unique_ptr<gui::TForm>(form)});
}

gui::TForm* FormRegistry::find(std::type_index type) const
{
    for (const Entry& e : entries_)
        if (e.type == type)
            return e.form.get();
    return nullptr;
}

std::vector<gui::TForm*> FormRegistry::Forms() const
{
    std::vector<gui::TForm*> out;
    for (const Entry& e : entries_)
        out.push_back(e.form.get());
    return out;
}

void FormRegistry::DestroyAll()
{
    while (!entries_.empty()) {
        // The entry leaves the list before the form is destroyed, so a destructor that looks up
        // forms no longer finds this one.
        std::unique_ptr<gui::TForm> form = std::move(entries_.back().form);
        entries_.pop_back();
        form.reset();
    }
}

} // namespace orv
