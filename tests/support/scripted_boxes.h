#pragma once

#include "core/boxes.h"

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace duovak::testing {

// One box as the player would have seen it.
struct ShownBox {
    enum class Kind { Message, Confirm, Error };
    Kind kind;
    QString caption;
    QString text;
};

const char* kindName(ShownBox::Kind kind);

// Boxes for tests: records every box and answers it from a script. A step
// can run code while its box is "open" (ticks, checks of the board), and a
// box opened from there is taken by the next step, as nested boxes are.
class ScriptedBoxes : public Boxes {
  public:
    using WhileOpen = std::function<void(const ShownBox&)>;

    struct Step {
        std::optional<ShownBox::Kind> expect; // a failure when another kind comes
        Answer answer = Answer::None;         // for a confirmation box
        WhileOpen whileOpen;
    };

    // `title` is the caption of the plain and error boxes.
    explicit ScriptedBoxes(QString title = QStringLiteral("Duovak")) : title_(std::move(title)) {}
    const QString& title() const { return title_; }
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    // Queues the step for the next box that is not yet scripted.
    ScriptedBoxes& then(Step step);
    ScriptedBoxes& thenMessage(WhileOpen whileOpen = {});
    ScriptedBoxes& thenConfirm(Answer answer, WhileOpen whileOpen = {});
    ScriptedBoxes& thenError(WhileOpen whileOpen = {});

    // For boxes beyond the script: what runs while they are open and what a
    // confirmation answers (None: closed without an answer).
    void setDefault(WhileOpen whileOpen, Answer answer = Answer::None);

    // Hands every box on to `real` (null: answers from the script again),
    // still recording it.
    void passTo(Boxes* real) { passTo_ = real; }

    const std::vector<ShownBox>& shown() const { return shown_; }
    std::vector<QString> texts(ShownBox::Kind kind) const;
    size_t pending() const { return script_.size(); }
    // Boxes open right now (more than one when a box opened inside another).
    int open() const { return open_; }
    void clear();

    void message(const QString& text) override;
    Answer confirm(const QString& text) override;
    void error(const QString& text) override;

  private:
    Answer run(ShownBox box);

    std::deque<Step> script_;
    std::vector<ShownBox> shown_;
    WhileOpen defaultWhileOpen_;
    Answer defaultAnswer_ = Answer::None;
    int open_ = 0;
    Boxes* passTo_ = nullptr;
    QString title_;
};

} // namespace duovak::testing
