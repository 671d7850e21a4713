#pragma once

#include "core/ui/feld.h"
#include "features/verwaltung/models/briefkopf.h"
#include "features/verwaltung/models/briefkopf_felder.h"

#include <QMap>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace quorvel {

class Meldung;

// The card "Seitenränder" of the letterhead form: the margins of page 1 and of the following
// pages, the address position and the table font as far as the server's rules offer them, with
// the rule defaults as placeholders. It checks while the user types: a field whose text is no
// number says so under it; while every field reads, the broken rules stand in the rule box.
class RaenderKarte : public QWidget
{
    Q_OBJECT
public:
    // `feld` makes the form's field of one key (with the key's loaded text).
    using FeldBau = std::function<Feld *(const QString &, FeldParameter)>;

    RaenderKarte(const Briefkopf &briefkopf, FeldBau feld, QWidget *parent = nullptr);

    // Shows the field errors, the following pages' placeholders and, while the card reads, the
    // messages of the rule checks for the current values.
    void zeige(const BriefkopfFelder &werte, const QStringList &regelMeldungen);

    // Whether every field of the card is empty or reads as its kind of number.
    static bool lesbar(const BriefkopfFelder &werte);

private:
    QWidget *feldMm(const QString &schluessel, const QString &label);

    FeldBau m_feld;
    std::optional<RaenderVorgabe> m_raender;
    std::optional<SchriftVorgabe> m_schrift;
    std::optional<AnschriftLinksVorgabe> m_links;
    QMap<QString, Feld *> m_felder;
    Meldung *m_regeln = nullptr;
};

} // namespace quorvel
