// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "resultwindow.h"

#include "browser/browsers.h"
#include "forms/questionpage.h"
#include "forms/questionpages.h"
#include "forms/windowdefinitions.h"
#include "quiz/scoring.h"
#include "windowkit/accessibility.h"
#include "windowkit/controls.h"

#include <iterator>
#include <stdexcept>
#include <string>

namespace forms {

namespace {
constexpr windowkit::FontSpec kSmallFont{"MS Sans Serif", 8.25, 400, false};
constexpr windowkit::FontSpec kNoteFont{"MS Sans Serif", 12, 400, false};
constexpr windowkit::FontSpec kScoreFont{"MS Sans Serif", 18, 700, false};

// From the back of the stacking order to the front, in front of the legend; the lines' rectangles
// are their end points. The rating label has no font of its own: the window's.
const windowkit::ControlDefinition kLegendBottom{"Line1", {0, 3840, 8280, 3840}};
const windowkit::ControlDefinition kLegendTop{"Line2", {0, 720, 8280, 720}};
const windowkit::ControlDefinition kScoringCaption{
    "Label3", {120, 360, 1335, 255}, &kSmallFont, "Scoring:"};
const windowkit::ControlDefinition kScoreCaption{
    "Label4", {2880, 120, 3015, 495}, &kSmallFont, "Your Score:"};
const windowkit::ControlDefinition kScore{"Label5", {4080, 120, 1695, 495}, &kScoreFont, "Label5"};
const windowkit::ControlDefinition kRatingCaption{
    "Label6", {120, 3960, 2295, 375}, &kSmallFont, "You are a:"};
const windowkit::ControlDefinition kRating{"Label7", {1080, 3960, 3135, 735}, nullptr, "Label7"};
const windowkit::ControlDefinition kClosingNote{
    "Label8",
    {600, 4920, 8295, 615},
    &kNoteFont,
    "No matter how you scored, we could all use a little help in the romance department this "
    "Valentine's Day. Click here for assistance."};
const windowkit::ControlDefinition kHelp{
    "Command1", {2520, 5640, 3015, 735}, &kNoteFont, "Emergency Valentine Help"};

// The legend: a row a score band of the quiz table, by its index, at this Top; the row's two
// labels, `Label2` (the band's range) and `Label1` (its description), at the row's Top.
constexpr int kLegendRowTops[] = {840, 1680, 2400, 3000, 3600};
constexpr QRect kRangeLabel{120, 0, 495, 375};
constexpr QRect kDescriptionLabel{720, 0, 6855, 495};

windowkit::ControlDefinition legendLabel(const char *name, const QRect &place,
                                         const quiz::Band &band, const char *caption)
{
    if (band.index < 0 || std::size_t(band.index) >= std::size(kLegendRowTops))
        throw std::out_of_range("no legend row for band " + std::to_string(band.index));
    return {name, place.translated(0, kLegendRowTops[band.index]), &kSmallFont, caption,
            band.index};
}
} // namespace

ResultWindow::ResultWindow(windowkit::WindowHost &host, QuestionPages &pages,
                           browser::Browsers &browsers)
    : windowkit::Window(host, forms::windowDefinition(forms::WindowId::Result)), m_pages(pages),
      m_browsers(browsers)
{}

void ResultWindow::createControls(QWidget *client)
{
    // The legend first, `Label1` behind `Label2`, row 0 at the back.
    for (const quiz::Band &band : quiz::bands()) {
        windowkit::createLabel(*this, client,
                               legendLabel("Label1", kDescriptionLabel, band, band.description));
        windowkit::createLabel(*this, client, legendLabel("Label2", kRangeLabel, band, band.range));
    }
    windowkit::createLine(*this, client, kLegendBottom);
    windowkit::createLine(*this, client, kLegendTop);
    windowkit::createLabel(*this, client, kScoringCaption);
    m_scoreCaption = windowkit::createLabel(*this, client, kScoreCaption);
    m_score = windowkit::createLabel(*this, client, kScore);
    m_ratingCaption = windowkit::createLabel(*this, client, kRatingCaption);
    m_rating = windowkit::createLabel(*this, client, kRating);
    windowkit::createLabel(*this, client, kClosingNote);
    m_help = windowkit::createCommandButton(*this, client, kHelp);

    // A screen reader reads the score and the rating with what they are.
    windowkit::captionFor(m_scoreCaption, m_score);
    windowkit::captionFor(m_ratingCaption, m_rating);

    connect(m_help, &QPushButton::clicked, this, guarded([this] { Command1_Click(); }));

    // The store is the only way on from here: its engine is readied while the user reads the
    // score (deliberate behaviour engine-readied-on-result).
    m_browsers.prepareOncePainted(client);
}

void ResultWindow::loadHandler()
{
    Form_Load();
    // The button has the focus when the window opens: a screen reader reads the result with it.
    windowkit::describeWith(
        use(m_help), {use(m_scoreCaption), use(m_score), use(m_ratingCaption), use(m_rating)});
}

void ResultWindow::Form_Load()
{
    // Each button is read through its page's slot, which creates and loads a page that is gone
    // (deliberate behaviour result-captions-filled).
    const quiz::Variant firstPage = quiz::pageSubtotal(
        1, [this](int index) { return m_pages.page(1).isAnswerSelected(index); });
    const quiz::Variant secondPage = quiz::pageSubtotal(
        2, [this](int index) { return m_pages.page(2).isAnswerSelected(index); });
    use(m_score)->setText((firstPage + secondPage).toText());

    // The rating comes from the score label's text, not from the sum (deliberate behaviour
    // rating-from-score-label).
    quiz::runRatingTests([this] { return score(); },
                         [this](const QString &rating) { use(m_rating)->setText(rating); });
}

double ResultWindow::score()
{
    const std::optional<double> value = quiz::textToDouble(use(m_score)->text());
    if (!value)
        throw windowkit::RuntimeError(windowkit::errors::kTypeMismatch,
                                      QStringLiteral("Type mismatch"));
    return *value;
}

void ResultWindow::Command1_Click()
{
    emit helpRequested();
}

} // namespace forms
