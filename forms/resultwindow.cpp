// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "resultwindow.h"

#include "forms/questionpage.h"
#include "forms/questionpages.h"
#include "forms/windowdefinitions.h"
#include "quiz/scoring.h"
#include "toolkit/accessibility.h"
#include "toolkit/controls.h"
#include "toolkit/optionbutton.h"
#include "toolkit/runtimeerror.h"
#include "toolkit/webbrowser.h"

namespace {
constexpr tk::FontSpec kSmallFont{"MS Sans Serif", 8.25, 400, false};
constexpr tk::FontSpec kNoteFont{"MS Sans Serif", 12, 400, false};
constexpr tk::FontSpec kScoreFont{"MS Sans Serif", 18, 700, false};

// The rows of kControls, which follow the legend's labels.
enum Control
{
    kLegendBottom,
    kLegendTop,
    kScoringCaption,
    kScoreCaption,
    kScore,
    kRatingCaption,
    kRating,
    kClosingNote,
    kHelp
};

// From the back of the stacking order to the front, in front of the legend; the lines' rectangles
// are their end points. The rating label has no font of its own: the window's.
const std::vector<tk::ControlDefinition> kControls = {
    {"Line1", tk::ControlKind::Line, {0, 3840, 8280, 3840}, nullptr, nullptr},
    {"Line2", tk::ControlKind::Line, {0, 720, 8280, 720}, nullptr, nullptr},
    {"Label3", tk::ControlKind::Label, {120, 360, 1335, 255}, &kSmallFont, "Scoring:"},
    {"Label4", tk::ControlKind::Label, {2880, 120, 3015, 495}, &kSmallFont, "Your Score:"},
    {"Label5", tk::ControlKind::Label, {4080, 120, 1695, 495}, &kScoreFont, "Label5"},
    {"Label6", tk::ControlKind::Label, {120, 3960, 2295, 375}, &kSmallFont, "You are a:"},
    {"Label7", tk::ControlKind::Label, {1080, 3960, 3135, 735}, nullptr, "Label7"},
    {"Label8",
     tk::ControlKind::Label,
     {600, 4920, 8295, 615},
     &kNoteFont,
     "No matter how you scored, we could all use a little help in the romance department this "
     "Valentine's Day. Click here for assistance."},
    {"Command1",
     tk::ControlKind::CommandButton,
     {2520, 5640, 3015, 735},
     &kNoteFont,
     "Emergency Valentine Help"},
};

// The legend's two labels a band, `Label1` (its description) behind `Label2` (its range), row 0
// at the back.
std::vector<tk::ControlDefinition> legend()
{
    auto label = [](const char *name, const quiz::TwipsRect &place, const quiz::LegendBand &band,
                    const char *caption) -> tk::ControlDefinition {
        return {name,
                tk::ControlKind::Label,
                {place.left, band.top, place.width, place.height},
                &kSmallFont,
                caption,
                band.index};
    };
    std::vector<tk::ControlDefinition> table;
    for (const quiz::LegendBand &band : quiz::legend()) {
        table.push_back(label("Label1", quiz::kDescriptionLabel, band, band.description));
        table.push_back(label("Label2", quiz::kRangeLabel, band, band.range));
    }
    return table;
}
} // namespace

ResultWindow::ResultWindow(tk::WindowHost &host, QuestionPages &pages)
    : tk::Window(host, forms::windowDefinition(forms::WindowId::Result)), m_pages(pages)
{}

QPushButton *ResultWindow::helpButton()
{
    return control<QPushButton>(kHelp);
}

QLabel *ResultWindow::scoreLabel()
{
    return control<QLabel>(kScore);
}

QLabel *ResultWindow::ratingLabel()
{
    return control<QLabel>(kRating);
}

void ResultWindow::createControls(QWidget *client)
{
    tk::createControls(*this, client, legend());
    const std::vector<QWidget *> controls = tk::createControls(*this, client, kControls);
    for (QWidget *control : controls)
        keepControl(control);

    // A screen reader reads the score and the rating with what they are.
    tk::captionFor(static_cast<QLabel *>(controls[kScoreCaption]), controls[kScore]);
    tk::captionFor(static_cast<QLabel *>(controls[kRatingCaption]), controls[kRating]);

    connect(static_cast<QPushButton *>(controls[kHelp]), &QPushButton::clicked, this,
            tk::guarded([this] { Command1_Click(); }));

    // The store is the only way on from here: its engine is readied while the user reads the
    // score (deliberate behaviour 12).
    tk::prepareWebBrowserOncePainted(client);
}

void ResultWindow::loadHandler()
{
    Form_Load();
    // The button has the focus when the window opens: a screen reader reads the result with it.
    tk::describeWith(helpButton(), {control<QLabel>(kScoreCaption), scoreLabel(),
                                    control<QLabel>(kRatingCaption), ratingLabel()});
}

void ResultWindow::Form_Load()
{
    // Each button is read through its page's slot, which creates and loads a page that is gone
    // (deliberate behaviour 22).
    const quiz::Variant firstPage = quiz::pageSubtotal(
        1, [this](int index) { return m_pages.page(1).answerButton(index)->isChecked(); });
    const quiz::Variant secondPage = quiz::pageSubtotal(
        2, [this](int index) { return m_pages.page(2).answerButton(index)->isChecked(); });
    scoreLabel()->setText((firstPage + secondPage).toText());

    // The rating comes from the score label's text, not from the sum (deliberate behaviour 1).
    quiz::runRatingTests([this] { return score(); },
                         [this](const QString &rating) { ratingLabel()->setText(rating); });
}

double ResultWindow::score()
{
    const std::optional<double> value = quiz::textToDouble(scoreLabel()->text());
    if (!value)
        throw tk::RuntimeError(tk::errors::kTypeMismatch, QStringLiteral("Type mismatch"));
    return *value;
}

void ResultWindow::Command1_Click()
{
    emit helpRequested();
}
