#include "resultwindow.h"

#include "forms/questionpage.h"
#include "forms/questionpages.h"
#include "quiz/scoring.h"
#include "resources/heart.h"
#include "toolkit/accessibility.h"
#include "toolkit/controls.h"
#include "toolkit/line.h"
#include "toolkit/optionbutton.h"
#include "toolkit/runtimeerror.h"
#include "toolkit/webbrowser.h"

namespace {
tk::WindowAttributes definition()
{
    tk::WindowAttributes a;
    a.caption = QString();
    a.clientTwips = {7980, 6750};
    a.border = tk::BorderStyle::FixedSingle;
    a.minButton = false;
    a.maxButton = false;
    a.mdiChild = true;
    a.icon = rq::heartIcon();
    a.font = {"MS Sans Serif", 18, 700, true};
    return a;
}

constexpr tk::FontSpec kSmallFont{"MS Sans Serif", 8.25, 400, false};
constexpr tk::FontSpec kNoteFont{"MS Sans Serif", 12, 400, false};
constexpr tk::FontSpec kScoreFont{"MS Sans Serif", 18, 700, false};

QLabel *label(const tk::Window &window, QWidget *client, const QString &name,
              const QString &caption, const tk::FontSpec *font, int left, int top, int width,
              int height)
{
    QLabel *control = tk::createLabel(client, name, caption);
    if (font)
        tk::setControlFont(control, *font);
    tk::placeTwips(window, control, left, top, width, height);
    return control;
}
} // namespace

ResultWindow::ResultWindow(tk::WindowHost &host, QuestionPages &pages)
    : tk::Window(host, QStringLiteral("Form4"), definition()), m_pages(pages)
{}

QPushButton *ResultWindow::helpButton()
{
    client();
    return m_controls.help;
}

QLabel *ResultWindow::scoreLabel()
{
    client();
    return m_controls.score;
}

QLabel *ResultWindow::ratingLabel()
{
    client();
    return m_controls.rating;
}

void ResultWindow::createControls(QWidget *client)
{
    Controls &c = m_controls;
    // Created from the back of the stacking order to the front: legend row 0 first, each
    // description behind its band, then the lines, the labels and the button in front of them.
    for (const quiz::LegendBand &band : quiz::legend()) {
        const auto i = std::size_t(band.index);
        c.bandDescriptions[i] =
            label(*this, client, tk::arrayElementName(QStringLiteral("Label1"), band.index),
                  QString::fromLatin1(band.description), &kSmallFont, quiz::kDescriptionLabel.left,
                  band.top, quiz::kDescriptionLabel.width, quiz::kDescriptionLabel.height);
        c.bandRanges[i] =
            label(*this, client, tk::arrayElementName(QStringLiteral("Label2"), band.index),
                  QString::fromLatin1(band.range), &kSmallFont, quiz::kRangeLabel.left, band.top,
                  quiz::kRangeLabel.width, quiz::kRangeLabel.height);
    }
    c.legendBottom = new tk::Line(client);
    c.legendBottom->setObjectName(QStringLiteral("Line1"));
    tk::placeLineTwips(*this, c.legendBottom, 0, 3840, 8280, 3840);
    c.legendTop = new tk::Line(client);
    c.legendTop->setObjectName(QStringLiteral("Line2"));
    tk::placeLineTwips(*this, c.legendTop, 0, 720, 8280, 720);

    c.scoringCaption = label(*this, client, QStringLiteral("Label3"), QStringLiteral("Scoring:"),
                             &kSmallFont, 120, 360, 1335, 255);
    c.scoreCaption = label(*this, client, QStringLiteral("Label4"), QStringLiteral("Your Score:"),
                           &kSmallFont, 2880, 120, 3015, 495);
    c.score = label(*this, client, QStringLiteral("Label5"), QStringLiteral("Label5"), &kScoreFont,
                    4080, 120, 1695, 495);
    c.ratingCaption = label(*this, client, QStringLiteral("Label6"), QStringLiteral("You are a:"),
                            &kSmallFont, 120, 3960, 2295, 375);
    c.rating = label(*this, client, QStringLiteral("Label7"), QStringLiteral("Label7"), nullptr,
                     1080, 3960, 3135, 735);
    c.closingNote =
        label(*this, client, QStringLiteral("Label8"),
              QStringLiteral("No matter how you scored, we could all use a little help in "
                             "the romance department this Valentine's Day. Click here for "
                             "assistance."),
              &kNoteFont, 600, 4920, 8295, 615);
    // A screen reader reads the score and the rating with what they are.
    tk::captionFor(c.scoreCaption, c.score);
    tk::captionFor(c.ratingCaption, c.rating);

    c.help = tk::createCommandButton(client, QStringLiteral("Command1"),
                                     QStringLiteral("Emergency Valentine Help"));
    tk::setControlFont(c.help, kNoteFont);
    tk::placeTwips(*this, c.help, 2520, 5640, 3015, 735);
    connect(c.help, &QPushButton::clicked, this, tk::guarded([this] { Command1_Click(); }));

    // The store is the only way on from here: ready its engine while the user reads the score,
    // so that the button does not wait for the engine's libraries and OpenGL.
    tk::prepareWebBrowserOncePainted(client);
}

void ResultWindow::Form_Load()
{
    // Each button is read through its page's slot, which creates and loads a page that is gone.
    const quiz::Variant firstPage = quiz::pageSubtotal(
        1, [this](int index) { return m_pages.page(1).answerButton(index)->isChecked(); });
    const quiz::Variant secondPage = quiz::pageSubtotal(
        2, [this](int index) { return m_pages.page(2).answerButton(index)->isChecked(); });
    m_controls.score->setText((firstPage + secondPage).toText());

    // The rating comes from the score label's text, not from the sum.
    quiz::runRatingTests([this] { return score(); },
                         [this](const QString &rating) { m_controls.rating->setText(rating); });
}

double ResultWindow::score() const
{
    const std::optional<double> value = quiz::textToDouble(m_controls.score->text());
    if (!value)
        throw tk::RuntimeError(tk::errors::kTypeMismatch, QStringLiteral("Type mismatch"));
    return *value;
}

void ResultWindow::Command1_Click()
{
    emit helpRequested();
}
