/*
 * Turns the markup of the network terms into formatted, selectable text in a read-only box. The
 * text passes through two stages: zerlegeBedingungen cuts it into headings and paragraphs, then
 * fettSpannen splits a paragraph into plain and bold runs, which the constructor inserts into the
 * widget's document. After that the size methods only measure the document; sizeHint relies on
 * heightForWidth, which caps the height at `hoechstens`.
 */
#include "netz_bedingungen.h"

#include "core/ui/farben.h"
#include "core/ui/thema.h"

#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <memory>

namespace quorvel {

namespace {

constexpr qreal bedingungenSchrift = 14;
constexpr int abstandUeberschrift = 14;
constexpr int abstandAbsatz = 8;
constexpr qreal zeilenhoehe = 145; // per cent of the font's line

} // namespace

QList<BedingungsBlock> zerlegeBedingungen(const QString &text)
{
    QList<BedingungsBlock> bloecke;
    QStringList absatz;
    // Closes the open paragraph. Without collected lines it adds nothing, so several empty lines
    // in a row, or one after a heading, leave no empty block.
    const auto beende = [&] {
        if (!absatz.isEmpty())
            bloecke.append({absatz.join(u' '), false});
        absatz.clear();
    };
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString &roh : normal.split(u'\n')) {
        const QString zeile = roh.trimmed();
        if (zeile.isEmpty()) {
            beende();
        } else if (zeile.startsWith(QStringLiteral("## "))) {
            // A heading also ends a paragraph that has no empty line before it. Because the line
            // is already trimmed, a lone "##" has lost its blank and counts as paragraph text.
            beende();
            bloecke.append({zeile.mid(3).trimmed(), true});
        } else {
            absatz.append(zeile);
        }
    }
    // The last paragraph need not be followed by an empty line, so it is closed here.
    beende();
    return bloecke;
}

const QRegularExpression &_fett()
{
    static const QRegularExpression fett(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    return fett;
}

QList<TextSpanne> fettSpannen(const QString &block)
{
    QList<TextSpanne> spannen;
    // End of the last match, where the next plain run starts. For "a **b** c" the match covers 2
    // to 7: "a " is plain, "b" bold, and the rest from 7, " c", plain. Asterisks without a partner
    // stay in the text, and an empty block gives no runs.
    qsizetype bisher = 0;
    auto treffer = _fett().globalMatch(block);
    while (treffer.hasNext()) {
        const QRegularExpressionMatch m = treffer.next();
        if (m.capturedStart() > bisher)
            spannen.append({block.mid(bisher, m.capturedStart() - bisher), false});
        spannen.append({m.captured(1), true});
        bisher = m.capturedEnd();
    }
    if (bisher < block.size())
        spannen.append({block.mid(bisher), false});
    return spannen;
}

NetzBedingungenText::NetzBedingungenText(const QString &text, QWidget *parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("netz-bedingungen-text"));
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus); // the keyboard scrolls and selects the terms too
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAccessibleName(QStringLiteral("Netz-Bedingungen"));
    setStyleSheet(QStringLiteral("QTextEdit#netz-bedingungen-text { background: %1; border: 1px solid %2;"
                                 " border-radius: 6px; padding: 4px 2px 4px 10px; }"
                                 "QTextEdit#netz-bedingungen-text:focus { border-color: %3; }")
                      .arg(farbe::c(farbe::flaecheNiedrig).name(), farbe::c(farbe::rand).name(),
                           farbe::c(farbe::primaer).name()));
    QSizePolicy politik(QSizePolicy::Expanding, QSizePolicy::Fixed);
    politik.setHeightForWidth(true);
    setSizePolicy(politik);

    auto *dokument = document();
    dokument->setDocumentMargin(4);
    QTextCursor cursor(dokument);
    const QList<BedingungsBlock> bloecke = zerlegeBedingungen(text);
    for (qsizetype i = 0; i < bloecke.size(); ++i) {
        const BedingungsBlock &block = bloecke.at(i);
        QTextBlockFormat format;
        format.setTopMargin(i == 0 ? 0 : block.ueberschrift ? abstandUeberschrift : abstandAbsatz);
        if (!block.ueberschrift)
            format.setLineHeight(zeilenhoehe, QTextBlockFormat::ProportionalHeight);
        // A new document already holds one empty block. The first block takes it over; insertBlock
        // would leave a blank line at the top.
        if (i == 0)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format);
        QTextCharFormat grund;
        grund.setFont(thema::schrift(bedingungenSchrift, block.ueberschrift ? 600 : 400));
        grund.setForeground(farbe::c(farbe::text));
        // Headings do not go through fettSpannen, so asterisks in a heading stay visible.
        if (block.ueberschrift) {
            cursor.insertText(block.text, grund);
            continue;
        }
        for (const TextSpanne &spanne : fettSpannen(block.text)) {
            QTextCharFormat f = grund;
            if (spanne.fett)
                f.setFontWeight(700);
            cursor.insertText(spanne.text, f);
        }
    }
    // Opens at the start of the text.
    moveCursor(QTextCursor::Start);
}

int NetzBedingungenText::heightForWidth(int breite) const
{
    const int rahmenBreite = width() - viewport()->width();
    const int rahmenHoehe = height() - viewport()->height();
    // The measuring is done on a copy, since setTextWidth on the widget's own document would
    // change the layout on screen.
    std::unique_ptr<QTextDocument> probe(document()->clone());
    // The frame is taken from the difference between widget and viewport, but at least the scroll
    // bar's width is deducted, as that difference may not include the bar before the first layout.
    // With 400 px and a frame of 30 the text wraps at 370; the lower bound of 1 keeps the text
    // width positive for very narrow boxes.
    probe->setTextWidth(std::max(1, breite - std::max(rahmenBreite, verticalScrollBar()->sizeHint().width())));
    const int inhalt = int(std::ceil(probe->size().height()));
    // A content height of 199.2 becomes 200, plus a frame of 10 makes 210; content of 500 is cut
    // to 320 and scrolls.
    return std::min(hoechstens, inhalt + std::max(rahmenHoehe, 0));
}

QSize NetzBedingungenText::sizeHint() const
{
    const int breite = std::max(width(), 300);
    return {breite, heightForWidth(breite)};
}

QSize NetzBedingungenText::minimumSizeHint() const
{
    return {100, std::min(hoechstens, 60)};
}

} // namespace quorvel
