#pragma once

#include "marke.h"

#include <QColor>
#include <QString>

#include <optional>

namespace quorvel {

// The badges that lists and cards share beside the kit's StatusMarke: each the shape of
// FlaechenMarke (a short text on a rounded fill, as wide as its text, no border) with a size and
// colours of its own.

// The small badge of dense cards (costs, the mailbox): 11 px, medium weight, radius 4, 6 px beside
// the text and 1 px above and below, in the fill and text colour of its kind.
class KleineMarke final : public FlaechenMarke
{
    Q_OBJECT
public:
    KleineMarke(const QString &text, MarkenArt art, QWidget *parent = nullptr);

    MarkenArt art() const { return m_art; }

    bool passtZu(const QWidget *zwilling) const override
    {
        return gleichesAussehen(zwilling) && static_cast<const KleineMarke *>(zwilling)->m_art == m_art;
    }

private:
    MarkenArt m_art;
};

// The badge of list rows (customers, users, letterheads, templates): a short grey text at
// 11.5 px on a rounded ground (radius 8) of the given colour, or of the theme's highest surface
// container without one; 6 px beside the text and 1 px above and below.
class ListenMarke final : public FlaechenMarke
{
    Q_OBJECT
public:
    explicit ListenMarke(const QString &text, std::optional<QColor> grund = std::nullopt, QWidget *parent = nullptr);

    bool passtZu(const QWidget *zwilling) const override { return gleichesAussehen(zwilling); }
};

// The badge whose kind is a code (of the catalogue, the import preview): a short text at 12 px in
// the normal text colour on a rounded fill (radius 8, 7 px beside and 2 px above and below the
// text). "ok" light green, "warn" light amber, "err" light red; any other kind ("info") and none
// light grey.
class ArtMarke final : public FlaechenMarke
{
    Q_OBJECT
public:
    explicit ArtMarke(const QString &text, const QString &art = {}, QWidget *parent = nullptr);

    const QString &art() const { return m_art; }
    // The fill of a kind.
    static QColor fuellungFuer(const QString &art);

    bool passtZu(const QWidget *zwilling) const override
    {
        return gleichesAussehen(zwilling) && static_cast<const ArtMarke *>(zwilling)->m_art == m_art;
    }

private:
    QString m_art;
};

} // namespace quorvel
