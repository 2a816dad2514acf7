// Drives modal forms headless: the test lists, in the order they open, the
// forms it expects and what the user does in each (sets controls, clicks),
// and each step returns the modal result the form closes with. Nested
// dialogs (a password prompt opened from a button of a dialog) take the
// next steps. Message boxes are recorded and answered.
#pragma once

#include "app/dialogs/getpwstring.h"
#include "gui/form.h"
#include "gui/services.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace orvtest {

class ModalScript {
public:
    ModalScript()
    {
        orv::gui::GuiServices s;
        s.runModal = [this](orv::gui::TForm& form) { return run(form); };
        s.messageBox = [this](const orv::gui::MessageRequest& r) {
            boxes.push_back(r.text);
            if (!boxAnswers.empty()) {
                const int answer = boxAnswers.front();
                boxAnswers.pop_front();
                return answer;
            }
            return int(orv::gui::mrOk);
        };
        s.now = [] { return 45000.5; }; // 15 March 2023, 12:00
        services_ = std::make_unique<orv::gui::ScopedServices>(s);
    }
    ~ModalScript()
    {
        EXPECT_TRUE(steps_.empty()) << steps_.size() << " modal step(s) never ran, the next for "
                                    << steps_.front().form;
    }

    // The next modal run must be of form F; the step acts on it.
    template <class F> ModalScript& then(std::function<int(F&)> step)
    {
        steps_.push_back({typeid(F).name(), [step](orv::gui::TForm& form) { return step(static_cast<F&>(form)); },
                          &typeid(F)});
        return *this;
    }

    // A password prompt answered with the text (OK), or cancelled.
    ModalScript& password(const std::string& text)
    {
        return then<orv::Tgetpwstring>([this, text](orv::Tgetpwstring& f) {
            prompts.push_back(f.Caption());
            f.Edit1->SetText(text);
            return int(orv::gui::mrOk);
        });
    }
    ModalScript& cancelPassword()
    {
        return then<orv::Tgetpwstring>([this](orv::Tgetpwstring& f) {
            prompts.push_back(f.Caption());
            return int(orv::gui::mrCancel);
        });
    }

    bool done() const { return steps_.empty(); }

    std::vector<std::string> boxes;   // message box texts, in order
    std::deque<int> boxAnswers;       // answers to the next boxes (else OK)
    std::vector<std::string> prompts; // captions of the password prompts shown

private:
    struct Step {
        std::string form;
        std::function<int(orv::gui::TForm&)> act;
        const std::type_info* type;
    };

    int run(orv::gui::TForm& form)
    {
        if (steps_.empty()) {
            ADD_FAILURE() << "unexpected modal form " << typeid(form).name();
            return orv::gui::mrCancel;
        }
        Step step = std::move(steps_.front());
        steps_.pop_front();
        if (typeid(form) != *step.type) {
            ADD_FAILURE() << "expected modal form " << step.form << ", got " << typeid(form).name();
            return orv::gui::mrCancel;
        }
        form.SetModalResult(orv::gui::mrNone);
        const int result = step.act(form);
        form.SetModalResult(result);
        return result;
    }

    std::deque<Step> steps_;
    std::unique_ptr<orv::gui::ScopedServices> services_;
};

} // namespace orvtest
