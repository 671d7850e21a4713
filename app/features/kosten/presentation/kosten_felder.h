#pragma once

#include "core/ui/feld.h"
#include "core/ui/marke.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace quorvel {
class AuswahlFeld;
}

// The compact controls of the cost cards, also used by the administration and the side views.
namespace quorvel::kosten::bausteine {

// The kind of a cost badge: a type of its own beside the kit's MarkenArt.
enum class MarkenArt { neutral, ok, warnung, fehler };

// The small badge of the cost cards: 11 px, medium weight, radius 4, 6 px beside the text and
// 1 px above and below, in the colours of its kind.
class Marke final : public FlaechenMarke
{
    Q_OBJECT
public:
    Marke(const QString &text, MarkenArt art, QWidget *parent = nullptr);

    MarkenArt art() const { return m_art; }

private:
    MarkenArt m_art;
};

} // namespace quorvel::kosten::bausteine

namespace quorvel::kosten {

struct KleinesFeldParameter
{
    QString text = {};
    QString label = {};
    QString platzhalter = {};
    bool zahl = false; // right-aligned, the numeric keyboard; what is typed stays text
    bool bearbeitbar = true;
    std::function<void(const QString &)> beiAenderung = {};
    int zeilen = 1; // more: starts so many lines high and grows with its content
};

// The compact labelled text field of the cost cards: the kit's field without the space below.
class KleinesFeld final : public Feld
{
    Q_OBJECT
public:
    explicit KleinesFeld(KleinesFeldParameter parameter, QWidget *parent = nullptr);
};

// One entry of a KleineAuswahl: its value and its text.
struct AuswahlEintrag
{
    qint64 wert;
    QString text;
};

// The compact labelled dropdown of the cost cards over (value, text) pairs: the current value
// shows only when an entry has it, else no entry is selected; disabled when not editable.
class KleineAuswahl final : public QWidget
{
    Q_OBJECT
public:
    KleineAuswahl(const QString &label, std::optional<qint64> wert, const QList<AuswahlEintrag> &eintraege,
                  std::function<void(qint64)> beiAuswahl, bool bearbeitbar = true, const QString &hinweis = {},
                  QWidget *parent = nullptr);

    void setze(std::optional<qint64> wert, const QList<AuswahlEintrag> &eintraege);
    AuswahlFeld *feld() const { return m_feld; }

private:
    AuswahlFeld *m_feld;
};

// Fields in rows of equal columns: columns = floor((width + 8) / (minBreite + 8)), at least one
// and at most the number of fields, 8 px apart across and down.
class FeldRaster final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int luecke = 8;

    FeldRaster(const QList<QWidget *> &kinder, int minBreite, QWidget *parent = nullptr);

    // The columns at a width.
    static int spalten(int breite, int minBreite, int anzahl);
};

} // namespace quorvel::kosten
