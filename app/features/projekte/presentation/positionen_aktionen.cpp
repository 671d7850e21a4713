// The actions of the positions card's header and row menus.
#include "positionen_liste_state.h"
#include "positionen_nahtstellen.h"

#include "core/format.h"
#include "core/ui/aktion.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "navigation/navigationcontroller.h"

namespace quorvel::positionen_inhalt {

std::shared_ptr<PositionenWege> ListeState::wege() const
{
    return m_container.read(positionenWegeProvider(m_quelle));
}

void ListeState::loeschen(const Position &position)
{
    m_scope.starte([this, position] { return loescheAblauf(position); });
}

QCoro::Task<> ListeState::loescheAblauf(Position position)
{
    const QPointer<ListeState> selbst(this);
    const QString text = position.istSet()
        ? QStringLiteral("«%1» ist ein Set. Seine Bestandteile bleiben als eigene Zeilen stehen und müssen einzeln "
                         "entfernt werden.")
              .arg(position.name)
        : QStringLiteral("«%1» wird aus dem Projekt entfernt.").arg(position.name);
    const bool ja = co_await aktion::frageNach(m_seite, QStringLiteral("Entfernen"), text,
                                               QStringLiteral("Position entfernen?"), true);
    if (!ja || !selbst)
        co_return;
    QCoro::Task<> weg = wege()->positionLoeschen(position.id);
    const auto neuLesen = [selbst] {
        if (selbst)
            selbst->neuLaden();
    };
    const bool entfernt = co_await aktion::mitFehleranzeige(m_seite, std::move(weg), neuLesen);
    if (entfernt && selbst)
        neuLaden();
}

void ListeState::schieben(const Position &position, const QString &richtung)
{
    umsortieren(position, richtung == u"hoch" ? -1 : 1);
}

void ListeState::staffel()
{
    m_scope.starte([this] { return staffelAblauf(); });
}

QCoro::Task<> ListeState::staffelAblauf()
{
    const QPointer<ListeState> selbst(this);
    QString text = QStringLiteral("Tage und Faktor werden bei allen Artikelpositionen neu aus der Mietstaffel gesetzt. "
                                  "Von Hand eingetragene Werte gehen dabei verloren.");
    if (hatAenderungen()) {
        text += QStringLiteral("\n\nAchtung: in der Tabelle stehen ungespeicherte Änderungen. Auch die gehen verloren – "
                               "erst speichern, dann die Staffel neu anwenden.");
    }
    const bool ja = co_await aktion::frageNach(m_seite, QStringLiteral("Neu setzen"), text,
                                               QStringLiteral("Staffel neu anwenden?"));
    if (!ja || !selbst)
        co_return;
    QCoro::Task<FaktorenErgebnis> neu = wege()->faktorenNeu();
    const auto neuLesen = [selbst] {
        if (selbst)
            selbst->neuLaden();
    };
    const std::optional<FaktorenErgebnis> ergebnis = co_await aktion::mitFehleranzeige(m_seite, std::move(neu), neuLesen);
    if (!ergebnis || !selbst)
        co_return;
    // The scale's values replace what was typed: the merge takes every line anew. Jobs already
    // queued are sent as they are.
    for (auto it = m_zeilen.begin(); it != m_zeilen.end(); ++it) {
        if (std::exchange(it->ungespeichert, false))
            Q_EMIT zeileGeaendert(it.key());
    }
    co_await neuLadenUndWarten();
    if (!selbst)
        co_return;
    const QString meldung = ergebnis->meldung && !ergebnis->meldung->isEmpty()
        ? *ergebnis->meldung
        : format::anzahl(ergebnis->geaendert, u"Position", u"Positionen") + QStringLiteral(" auf ")
              + format::tage(ergebnis->tage) + (ergebnis->tage == 1.0 ? QStringLiteral(" Tag") : QStringLiteral(" Tage"))
              + QStringLiteral(" und Faktor ") + format::zahl(ergebnis->faktor) + QStringLiteral(" gesetzt.");
    aktion::melde(m_seite, meldung);
}

void ListeState::vorschau(const QString &art, const QString &wort)
{
    const QString dateiname = m_quelle.nachtrag
        ? QStringLiteral("%1-Vorschau-Nachtrag-%2.pdf").arg(wort, QString::number(*m_quelle.nachtrag))
        : QStringLiteral("%1-Vorschau-%2.pdf").arg(wort, QString::number(m_quelle.projekt));
    const std::shared_ptr<PositionenWege> wege = this->wege();
    const std::function<QCoro::Task<QByteArray>()> laden = [wege, art] { return wege->vorschau(art); };
    m_scope.starte([this, laden, dateiname] { return aktion::dateiLadenUndOeffnen(m_seite, laden, dateiname); });
}

void ListeState::zeileAnhaengen(const QString &art)
{
    m_scope.starte([this, art] { return anhaengenAblauf(art); });
}

QCoro::Task<> ListeState::anhaengenAblauf(QString art)
{
    const QPointer<ListeState> selbst(this);
    const bool gruppe = art == u"group";
    const std::optional<qint64> marke = wirksameMarke();
    EinfuegeAngaben angaben;
    angaben.art = art;
    angaben.name = gruppe ? QStringLiteral("Neue Überschrift") : QStringLiteral("Freitext");
    QCoro::Task<EinfuegeErgebnis> einfuegen = wege()->einfuegen(marke, std::move(angaben));
    const auto neuLesen = [selbst] {
        if (selbst)
            selbst->neuLaden();
    };
    const std::optional<EinfuegeErgebnis> ergebnis =
        co_await aktion::mitFehleranzeige(m_seite, std::move(einfuegen), neuLesen);
    if (!ergebnis || !selbst)
        co_return;
    co_await nachEinfuegen(ergebnis->position ? std::optional<qint64>(ergebnis->position->id) : std::nullopt);
    if (!selbst)
        co_return;
    const QString ort = marke ? QStringLiteral("unter der markierten Zeile") : QStringLiteral("am Ende");
    aktion::melde(m_seite, gruppe ? QStringLiteral("Zwischenüberschrift %1 eingefügt.").arg(ort)
                                  : QStringLiteral("Freitextzeile %1 eingefügt.").arg(ort));
}

void ListeState::lieferantenAnfragen()
{
    const auto &anfrage = positionen_nahtstellen::sammelanfrage();
    if (!anfrage)
        return;
    const qint64 projekt = m_quelle.projekt;
    const QList<Position> positionen = m_stand.positionen;
    m_scope.starte([this, anfrage, projekt, positionen] { return anfrage(m_seite, m_container, projekt, positionen); });
}

void ListeState::oeffneArtikel(qint64 artikelId, bool dienst)
{
    m_scope.starte([this, artikelId, dienst]() -> QCoro::Task<> {
        ProviderContainer &container = m_container;
        const bool darf = co_await navigation::darfVerlassen(container);
        if (!darf)
            co_return;
        NavigationController &navigation = container.read(navigationProvider.notifier());
        if (dienst)
            navigation.zeigeArtikelFormular(artikelId, true);
        else
            navigation.zeigeArtikel(artikelId);
    });
}

} // namespace quorvel::positionen_inhalt
