#pragma once

#include "navigation/bereich.h"
#include "navigation/navigationsstand.h"

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/klickflaeche.h"

#include <QList>
#include <QWidget>

#include <map>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quorvel {

class BereichEintrag;
class SeitenleistenFuss;
class ZeilenText;

// The areas of the sidebar that the signed-in user may open, in sidebar order: those whose
// right the user holds; "Netz", "Lieferanten" and "Venues" besides only when the server knows
// their right.
extern const Provider<QList<Bereich>> sichtbareBereicheProvider;

// The dark column on the left of the signed-in window: the brand, the areas the user may open
// (the administration areas under "VERWALTUNG"), the area of the page shown marked, and a foot
// with the user, the server and the account links. It follows rights, session and navigation in
// place. A click on an area asks the leave guard first.
class Seitenleiste : public QWidget
{
    Q_OBJECT
public:
    static constexpr int breite = 184;

    explicit Seitenleiste(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    // The entry of an area, or nullptr; shown only while the area is offered.
    BereichEintrag *eintrag(Bereich bereich) const;
    // The list of areas and the foot below it.
    QWidget *liste() const { return m_liste; }
    QWidget *fuss() const { return m_fuss; }

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void zeigeBereiche(const QList<Bereich> &bereiche);
    void markiere(Bereich bereich);
    void zeigeAktiven();
    void waehle(Bereich bereich);

    ProviderContainer &m_container;
    std::map<Bereich, BereichEintrag *> m_eintraege;
    QWidget *m_liste;
    QWidget *m_fuss;
    QLabel *m_verwaltung;
    std::optional<Bereich> m_aktiv;
    TaskScope m_scope{QStringLiteral("Bereich nicht geöffnet")};
};

// One area of the sidebar; the active one is the area of the page shown.
class BereichEintrag : public Klickflaeche
{
    Q_OBJECT
public:
    BereichEintrag(Bereich bereich, std::function<void()> onKlick, QWidget *parent = nullptr);

    Bereich bereich() const { return m_bereich; }
    bool aktiv() const { return aktuell(); }
    void setzeAktiv(bool aktiv) { setzeAktuell(aktiv); }
    QString text() const { return bereichLabel(m_bereich); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QFont schrift() const;

    Bereich m_bereich;
};

// The sidebar's foot: the user's name, role and server, the account links and the version.
class SeitenleistenFuss : public QWidget
{
    Q_OBJECT
public:
    explicit SeitenleistenFuss(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void zeigeServerZeile();
    void abmelden();

    ProviderContainer &m_container;
    ZeilenText *m_name;
    ZeilenText *m_server;
    QString m_rolle;
    QString m_serverName;
    bool m_meldetAb = false;
    TaskScope m_scope{QStringLiteral("Seitenleiste")};
};

} // namespace quorvel
