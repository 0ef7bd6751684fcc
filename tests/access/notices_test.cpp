// How the window's announcer hands messages to the screen reader: where a
// reader finds them, and its rules of timing, step by step on a clock of
// the test's own (a player who presses on hears the newest result at once,
// a warning is never lost nor out of date, nothing is said while the
// program is away).
#include "access_fixture.h"

#include "access/board_access.h"
#include "access/notice_announcer.h"

#include <QLabel>
#include <QTest>

namespace duovak::testing {
namespace {

// The announcer of the real window, with a check of whether the program is
// active and a clock that the test sets.
class Notices : public AccessFixture {
  protected:
    void SetUp() override {
        AccessFixture::SetUp();
        announcer().setReadinessCheck([this] { return readiness_; });
        announcer().setSink([this](const QString& text) { heard_.push_back({ms_, text}); });
        announcer().setClock([this] { return ms_; });
    }

  public:
    NoticeAnnouncer& announcer() {
        return dynamic_cast<NoticeAnnouncer&>(BoardAccess::of(&form().surface())->announcer());
    }
    struct Heard {
        qint64 at;
        QString text;
        bool operator==(const Heard&) const = default;
    };
    NoticeAnnouncer::Readiness readiness_ = NoticeAnnouncer::Readiness::Ready;
    qint64 ms_ = 0;
    std::vector<Heard> heard_;
};

void PrintTo(const Notices::Heard& heard, std::ostream* out) {
    *out << heard.at << " ms: \"" << heard.text.toStdString() << '"';
}

TEST_F(Notices, AReaderFindsTheMessageInALabelOfANotificationInAStatusBar) {
    QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(&announcer().notice());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->role(), QAccessible::Notification);
    ASSERT_NE(notice->parent(), nullptr);
    EXPECT_EQ(notice->parent()->role(), QAccessible::StatusBar);
    EXPECT_EQ(notice->parent()->parent(), window());
    // Never seen on the screen.
    EXPECT_TRUE(notice->state().invisible);
    EXPECT_FALSE(announcer().notice().isVisible());

    // Through the reader's bridge: Orca speaks and brailles the
    // notification's labels, and leaves out a label that repeats the
    // notification's name, so the words are the label's alone.
    announcer().setSink({});
    announcer().announce(QStringLiteral("huis, geen paar met zon"), Announcer::Manner::Now);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return announcer().noticeLabel().text() == "huis, geen paar met zon"; }, 5000));
    ASSERT_EQ(notice->childCount(), 1);
    QAccessibleInterface* label = notice->child(0);
    EXPECT_EQ(label->role(), QAccessible::StaticText);
    EXPECT_EQ(label->text(QAccessible::Name), "huis, geen paar met zon");
    EXPECT_EQ(notice->text(QAccessible::Name), "");
    EXPECT_EQ(notice->text(QAccessible::Description), "");
    announcer().announce(QStringLiteral("dicht"), Announcer::Manner::Now);
    ASSERT_TRUE(QTest::qWaitFor([&] { return label->text(QAccessible::Name) == "dicht"; }, 5000));
}

TEST_F(Notices, WhatIsAnnouncedInOneGoIsSaidOnceTheCallerHasFinished) {
    announcer().announce(QStringLiteral("zon"), Announcer::Manner::Now);
    announcer().announce(QStringLiteral("nog 30 seconden"), Announcer::Manner::Polite);
    announcer().announce(QStringLiteral("dicht"), Announcer::Manner::Now);
    EXPECT_TRUE(heard_.empty()) << "said before the caller had finished";
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard_.size() == 1; }, 5000));
    EXPECT_EQ(heard_[0].text, "zon. dicht. nog 30 seconden");
}

// One step of a case: at `at` ms, a message said now (its text), a warning
// (polite, saying the seconds left when it is said: 60 at 0 ms, one less
// each second), the program away, a box opening, the program ready again,
// or the game over.
struct Step {
    enum Kind { Now, Warning, Away, BoxOpening, Ready, GameOver };
    qint64 at;
    Kind kind;
    const char* text = "";
};

struct RuleCase {
    const char* what;
    std::vector<Step> steps;
    std::vector<Notices::Heard> heard;
};

// 44 characters: the reader takes 1320 ms over it at a fast pace.
const char* const Miss = "huis, geen paar met zon. Druk, beurt voorbij";

TEST_F(Notices, TheRulesOfWhenAMessageIsSaid) {
    using S = Step;
    const RuleCase cases[] = {
        {"a key's message, at once", {{0, S::Now, "zon"}}, {{0, "zon"}}},
        {"what one go says, in one message",
         {{0, S::Now, "zon"}, {0, S::Warning}, {0, S::Now, "dicht"}},
         {{0, "zon. dicht. nog 60 seconden"}}},
        {"keys 130 ms apart, each at once",
         {{0, S::Now, "zon"}, {130, S::Now, "dicht"}, {260, S::Now, "huis"}},
         {{0, "zon"}, {130, "dicht"}, {260, "huis"}}},
        {"a warning, at once when nothing is being said",
         {{0, S::Warning}},
         {{0, "nog 60 seconden"}}},
        {"a warning, once the last message has been said, with the time left then",
         {{0, S::Now, Miss}, {500, S::Warning}},
         {{0, Miss}, {1320, "nog 59 seconden"}}},
        {"a key's message, not held back by a waiting warning, which follows it",
         {{0, S::Now, Miss}, {500, S::Warning}, {600, S::Now, "dicht"}},
         {{0, Miss}, {600, "dicht. nog 60 seconden"}}},
        {"a warning cut off by a key's message 10 ms later, said again after it",
         {{0, S::Warning}, {10, S::Now, "dicht"}},
         {{0, "nog 60 seconden"}, {10, "dicht. nog 60 seconden"}}},
        {"a warning cut off again and again, said after each, as it is then",
         {{900, S::Warning}, {1100, S::Now, "zon"}, {1300, S::Now, "huis"}},
         {{900, "nog 60 seconden"},
          {1100, "zon. nog 59 seconden"},
          {1300, "huis. nog 59 seconden"}}},
        {"a warning that was said, not again",
         {{0, S::Warning}, {600, S::Now, "dicht"}},
         {{0, "nog 60 seconden"}, {600, "dicht"}}},
        {"a warning of a game that is over, never",
         {{0, S::Now, Miss}, {100, S::Warning}, {500, S::GameOver}},
         {{0, Miss}}},
        {"nothing while the program is away, then at once",
         {{0, S::Away}, {0, S::Now, "zon"}, {300, S::Ready}},
         {{300, "zon"}}},
        {"away too long, dropped",
         {{0, S::Away},
          {0, S::Now, "zon"},
          {0, S::Warning},
          {2100, S::Ready},
          {2200, S::Now, "huis"}},
         {{2200, "huis"}}},
        {"a box on its way, waited for longer",
         {{0, S::BoxOpening}, {0, S::Now, "gevonden: zon"}, {3000, S::Ready}},
         {{3000, "gevonden: zon"}}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        heard_.clear();
        readiness_ = NoticeAnnouncer::Readiness::Ready;
        bool over = false;
        // After the last case's messages, past anything they could have said.
        const qint64 start = ms_ + 60000;
        ms_ = start;
        const auto warning = [&] {
            return over ? QString()
                        : QStringLiteral("nog %1 seconden").arg(60 - (ms_ - start) / 1000);
        };
        size_t next = 0;
        for (qint64 t = 0; t <= 4000; t += 10) {
            ms_ = start + t;
            for (; next < c.steps.size() && c.steps[next].at == t; ++next) {
                const Step& step = c.steps[next];
                switch (step.kind) {
                case S::Now:
                    announcer().announce(QString::fromUtf8(step.text), Announcer::Manner::Now);
                    break;
                case S::Warning:
                    announcer().announce(Announcer::Text(warning), Announcer::Manner::Polite);
                    break;
                case S::Away:
                    readiness_ = NoticeAnnouncer::Readiness::Away;
                    break;
                case S::BoxOpening:
                    readiness_ = NoticeAnnouncer::Readiness::BoxOpening;
                    break;
                case S::Ready:
                    readiness_ = NoticeAnnouncer::Readiness::Ready;
                    break;
                case S::GameOver:
                    over = true;
                    break;
                }
            }
            // The go has ended: the announcer's timers run, on the test's clock.
            QCoreApplication::processEvents();
            while (announcer().dueAt() >= 0 && announcer().dueAt() <= ms_)
                announcer().sayWhatIsDue();
        }
        ASSERT_EQ(next, c.steps.size());
        std::vector<Heard> heard;
        for (const Heard& h : heard_)
            heard.push_back({h.at - start, h.text});
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(Notices, TheRealCheckHoldsAMessageUntilTheWindowIsActive) {
    announcer().setReadinessCheck({});
    announcer().setClock({});
    // No window of the program is active yet.
    announcer().announce(QStringLiteral("zon"), Announcer::Manner::Now);
    QCoreApplication::processEvents();
    announcer().sayWhatIsDue();
    EXPECT_TRUE(heard_.empty());
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard_.size() == 1; }, 5000));
    EXPECT_EQ(heard_[0].text, "zon");
}

} // namespace
} // namespace duovak::testing
