/*
 * Stands in for real boxes: each call is logged, then either handed to the boxes set by passTo or
 * answered by run(). There the front step of the script decides, or the defaults once the script
 * is empty.
 */
#include "support/scripted_boxes.h"

#include <gtest/gtest.h>

namespace duovak::testing {

const char* kindName(ShownBox::Kind kind) {
    switch (kind) {
    case ShownBox::Kind::Message:
        return "message";
    case ShownBox::Kind::Confirm:
        return "confirmation";
    case ShownBox::Kind::Error:
        return "error";
    }
    return "?";
}

ScriptedBoxes& ScriptedBoxes::then(Step step) {
    script_.push_back(std::move(step));
    return *this;
}

ScriptedBoxes& ScriptedBoxes::thenMessage(WhileOpen whileOpen) {
    return then({ShownBox::Kind::Message, Answer::None, std::move(whileOpen)});
}

ScriptedBoxes& ScriptedBoxes::thenConfirm(Answer answer, WhileOpen whileOpen) {
    return then({ShownBox::Kind::Confirm, answer, std::move(whileOpen)});
}

ScriptedBoxes& ScriptedBoxes::thenError(WhileOpen whileOpen) {
    return then({ShownBox::Kind::Error, Answer::None, std::move(whileOpen)});
}

// Lasts until the next call; clear() leaves the defaults alone.
void ScriptedBoxes::setDefault(WhileOpen whileOpen, Answer answer) {
    defaultWhileOpen_ = std::move(whileOpen);
    defaultAnswer_ = answer;
}

std::vector<QString> ScriptedBoxes::texts(ShownBox::Kind kind) const {
    std::vector<QString> result;
    for (const ShownBox& box : shown_)
        if (box.kind == kind)
            result.push_back(box.text);
    return result;
}

void ScriptedBoxes::clear() {
    shown_.clear();
    script_.clear();
}

// The log entry comes first, so boxes opened by the callback are listed after this one. The
// callback gets the local box, because nested boxes may make shown_ reallocate.
Boxes::Answer ScriptedBoxes::run(ShownBox box) {
    shown_.push_back(box);
    WhileOpen whileOpen = defaultWhileOpen_;
    Answer answer = defaultAnswer_;
    if (!script_.empty()) {
        // Taken off before it runs, so a box opened inside takes the next step.
        Step step = std::move(script_.front());
        script_.pop_front();
        // A wrong kind fails the test but does not stop it: the step is used up and its answer
        // still returned.
        if (step.expect && *step.expect != box.kind)
            ADD_FAILURE() << "expected a " << kindName(*step.expect) << " box, got a "
                          << kindName(box.kind) << " box: " << box.text.toStdString();
        whileOpen = std::move(step.whileOpen);
        answer = step.answer;
    }
    ++open_;
    // Lowers the count on every way out, also when the callback throws.
    struct Closing {
        int& open;
        ~Closing() { --open; }
    } closing{open_};
    if (whileOpen)
        whileOpen(box);
    return answer;
}

void ScriptedBoxes::message(const QString& text) {
    // Boxes passed on use up no step and do not raise open_, so pending() stays as it was.
    if (passTo_) {
        shown_.push_back({ShownBox::Kind::Message, title_, text});
        return passTo_->message(text);
    }
    run({ShownBox::Kind::Message, title_, text});
}

Boxes::Answer ScriptedBoxes::confirm(const QString& text) {
    if (passTo_) {
        shown_.push_back({ShownBox::Kind::Confirm, QStringLiteral("Confirm"), text});
        return passTo_->confirm(text);
    }
    return run({ShownBox::Kind::Confirm, QStringLiteral("Confirm"), text});
}

void ScriptedBoxes::error(const QString& text) {
    if (passTo_) {
        shown_.push_back({ShownBox::Kind::Error, title_, text});
        return passTo_->error(text);
    }
    run({ShownBox::Kind::Error, title_, text});
}

} // namespace duovak::testing
