#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QTextEdit>

namespace quorvel {

// One block of the network terms: a heading or a paragraph.
struct BedingungsBlock
{
    QString text;
    bool ueberschrift = false;

    friend bool operator==(const BedingungsBlock &, const BedingungsBlock &) = default;
};

// A run of a block's text, plain or bold.
struct TextSpanne
{
    QString text;
    bool fett = false;

    friend bool operator==(const TextSpanne &, const TextSpanne &) = default;
};

// The terms' light markup: a line "## Titel" is a heading, an empty line ends a paragraph, the
// other lines of a paragraph are joined with blanks. Lines are trimmed; "\r\n" counts as "\n".
QList<BedingungsBlock> zerlegeBedingungen(const QString &text);

// A run between two pairs of asterisks, as short as possible and at least one character long.
const QRegularExpression &_fett();

// The runs of one block: every match of _fett bold without its asterisks, the rest plain.
QList<TextSpanne> fettSpannen(const QString &block);

// The network terms as the server sends them, rendered from their markup in a framed box at
// most 320 px high whose scroll bar stays visible. Headings are 14 px semi-bold, paragraphs 14 px
// with a line height of 1.45; the text can be selected. The server's text stays text: bold comes
// only from the markup's runs, never from HTML in the text.
class NetzBedingungenText : public QTextEdit
{
    Q_OBJECT
public:
    static constexpr int hoechstens = 320;

    explicit NetzBedingungenText(const QString &text, QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace quorvel
