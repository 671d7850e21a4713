/*
 * Builds the dispatch grid from fixed-size widgets: a name column on the left and day boxes in a
 * sideways roller on the right. Both columns are filled in the same order with matching heights,
 * which is all that keeps a name level with its bars. New data or a changed edit right discards
 * the rows and builds them again. A click carries a link string, which is split into kind and id
 * and turned into navigation.
 */
#include "dispo_gitter.h"

#include "core/providers/beobachten.h"
#include "core/providers/zukunft.h"
#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/kinder.h"
#include "core/ui/klickflaeche.h"
#include "core/ui/querroller.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "dispo_block.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

namespace {

using DG = DispoGitter;

// Gives a theme colour an opacity, so that a tint lets the background through.
QColor dispoDeckkraft(QRgb rgb, qreal deckkraft)
{
    QColor c = farbe::c(rgb);
    c.setAlphaF(deckkraft);
    return c;
}

// The day header: weekday over "09.05.", today on the primary container.
class TageKopf final : public QWidget
{
public:
    explicit TageKopf(QList<DispoTag> tage) : m_tage(std::move(tage))
    {
        // The width follows from the number of days: 14 days make 14 * 84 = 1176 px, the same as
        // each band and row box below.
        setFixedSize(int(m_tage.size()) * DG::tagBreite, DG::kopfHoehe);
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        const QFont klein = thema::schrift(11);
        const QFont datum = thema::schrift(12, 600);
        for (int i = 0; i < m_tage.size(); ++i) {
            const QRect zelle(i * DG::tagBreite, 0, DG::tagBreite, DG::kopfHoehe);
            // Cells outside the area to repaint are skipped, which matters while a long project
            // scrolls sideways.
            if (!zelle.intersects(e->rect()))
                continue;
            if (m_tage[i].heute)
                p.fillRect(zelle, farbe::c(farbe::primaerContainer));
            p.setPen(farbe::c(farbe::textSekundaer));
            p.setFont(klein);
            // Both texts meet at the middle of the 46 px: the weekday sits at the bottom of 6 to
            // 23, the date at the top of the half that starts at 23.
            p.drawText(zelle.adjusted(2, 6, -2, -DG::kopfHoehe / 2), Qt::AlignHCenter | Qt::AlignBottom,
                       m_tage[i].wochentagText());
            p.setPen(farbe::c(farbe::text));
            p.setFont(datum);
            p.drawText(zelle.adjusted(2, DG::kopfHoehe / 2, -2, -6), Qt::AlignHCenter | Qt::AlignTop, m_tage[i].kurz());
        }
    }

private:
    QList<DispoTag> m_tage;
};

// The band of a group heading across all days.
class GruppenBand final : public QWidget
{
public:
    explicit GruppenBand(int tage) { setFixedSize(tage * DG::tagBreite, DG::gruppenHoehe); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), dispoDeckkraft(farbe::flaecheHoch, 0.4));
    }
};

// A row's box over all days: it paints its day cells itself and holds its bars.
class ZeilenFlaeche final : public QWidget
{
public:
    ZeilenFlaeche(const QList<DispoTag> &tage, int spuren) : m_tage(tage)
    {
        setFixedSize(int(tage.size()) * DG::tagBreite, DG::zeilenHoehe(spuren));
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        // Only the columns touched by the repaint are drawn. An area from x = 100 to 200 gives 100
        // / 84 = 1 and 200 / 84 = 2, so columns 1 and 2; the clamps keep the index within the
        // list, and with no days the loop does not run.
        const int erster = std::max(0, e->rect().left() / DG::tagBreite);
        const int letzter = std::min(int(m_tage.size()) - 1, e->rect().right() / DG::tagBreite);
        for (int i = erster; i <= letzter; ++i) {
            const QRectF zelle(i * DG::tagBreite, 0, DG::tagBreite, height());
            // Today is tested first, so a today that falls on a weekend gets the tint of today.
            if (m_tage[i].heute)
                p.fillRect(zelle, dispoDeckkraft(farbe::primaerContainer, 0.35));
            else if (m_tage[i].we)
                p.fillRect(zelle, dispoDeckkraft(farbe::flaecheHoch, 0.6));
            p.setPen(QPen(farbe::c(farbe::rand), 0.5));
            // The pen is 0.5 wide and centred, so an offset of 0.25 puts the line from 0 to 0.5,
            // wholly inside its own cell and not under the fill of the next one.
            p.drawLine(QPointF(zelle.left() + 0.25, 0), QPointF(zelle.left() + 0.25, height()));
        }
    }

private:
    QList<DispoTag> m_tage;
};

// The name and role of a row; clickable when the row has a link.
class NamensZelle final : public Klickflaeche
{
public:
    NamensZelle(const DispoZeile &zeile, std::function<void()> onKlick)
        : Klickflaeche(std::move(onKlick), QAccessible::Link), m_name(zeile.name), m_rolle(zeile.rolle)
    {
        // The height comes from the same formula as the row's box on the right; with a different
        // one, the rows below would drift apart.
        setFixedSize(DG::namensBreite, DG::zeilenHoehe(zeile.spuren));
        setAccessibleName(zeile.name);
        if (hatAktion())
            setCursor(Qt::PointingHandCursor);
        else
            setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QFont name = thema::schrift(13, 600);
        const TextStil klein = Schrift::klein();
        // The last 10 px stay free, so that a long name ends before the first day begins.
        const int breite = width() - 10;
        const QFontMetrics mName(name);
        const QFontMetrics mRolle(klein.schrift);
        // One or two lines are centred as a block; without a role the name alone stands in the
        // middle.
        const int hoehe = mName.height() + (m_rolle.isEmpty() ? 0 : mRolle.height());
        int y = (height() - hoehe) / 2;
        QFont gezeigt = name;
        gezeigt.setUnderline(hatAktion() && hervorgehoben());
        p.setFont(gezeigt);
        p.setPen(farbe::c(hatAktion() ? farbe::primaer : farbe::text));
        p.drawText(QRect(0, y, breite, mName.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   mName.elidedText(m_name, Qt::ElideRight, breite));
        y += mName.height();
        if (!m_rolle.isEmpty()) {
            p.setFont(klein.schrift);
            p.setPen(klein.farbe);
            p.drawText(QRect(0, y, breite, mRolle.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       mRolle.elidedText(m_rolle, Qt::ElideRight, breite));
        }
    }

private:
    QString m_name;
    QString m_rolle;
};

QLabel *dispoFesteZeile(const QString &text, const TextStil &stil, int hoehe, Qt::Alignment ausrichtung)
{
    auto *label = textLabel(text, stil);
    label->setFixedSize(DG::namensBreite, hoehe);
    label->setAlignment(ausrichtung);
    return label;
}

// A swatch of the legend.
class Farbfeld final : public QWidget
{
public:
    explicit Farbfeld(const QString &art) : m_farbe(dispo_karte::blockFarbe(art)) { setFixedSize(14, 10); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_farbe);
        p.drawRoundedRect(QRectF(rect()), 2, 2);
    }

private:
    QColor m_farbe;
};

} // namespace

DispoGitter::DispoGitter(qint64 projektId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId)
{
    setObjectName(QStringLiteral("dispo-gitter"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(legendenAbstand);
    auto *reihe = new QHBoxLayout;
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(0);
    auto *namen = new QWidget;
    m_namen = new QVBoxLayout(namen);
    m_namen->setContentsMargins(0, 0, 0, 0);
    m_namen->setSpacing(0);
    namen->setFixedWidth(namensBreite);
    reihe->addWidget(namen, 0, Qt::AlignTop);
    m_tagesPlatz = new QVBoxLayout;
    m_tagesPlatz->setContentsMargins(0, 0, 0, 0);
    reihe->addLayout(m_tagesPlatz, 1);
    spalte->addLayout(reihe);
    spalte->addWidget(new DispoLegende);

    // The edit right decides where bars of the group "offen" lead, and the targets are fixed when
    // the bars are built, so a change needs a rebuild. Before the first zeige() there is no data,
    // and baue() must not run then.
    beobachte(this, darfProvider(QStringLiteral("projects.edit")), [this](bool darf) {
        if (darf == m_darfBearbeiten)
            return;
        m_darfBearbeiten = darf;
        if (m_dispo)
            baue();
    }, m_container);
}

QRect DispoGitter::balkenPlatz(const DispoBlock &b)
{
    // Days count from 0 and the last day is included. A bar with von 2, bis 4 and spur 1 sits at x
    // = 2 * 84 + 2 = 170 and y = 36 + 2 = 38 and is 3 * 84 - 4 = 248 wide, which leaves 2 px free
    // on either side of its days.
    return {b.von * tagBreite + 2, b.spur * spurHoehe + 2, (b.bis - b.von + 1) * tagBreite - 4, balkenHoehe};
}

QString DispoGitter::_ziel(const QString &gruppe, const DispoZeile &zeile, const DispoBlock &block, bool darfBearbeiten)
{
    // This test comes first, so a cancelled bar has no target even when its row or block has a
    // link.
    if (block.art == QLatin1String("abgesagt"))
        return {};
    // With the edit right an open bar leads where its row leads; without it, the block's own link
    // counts, and an empty one leaves the bar unclickable.
    if (gruppe == QLatin1String("offen") && darfBearbeiten)
        return zeile.link;
    return block.link;
}

std::optional<std::pair<QString, qint64>> DispoGitter::linkTeile(const QString &link)
{
    // Empty parts are dropped, so "/freelancer/5" reads like "freelancer/5". "freelancer",
    // "freelancer/x" and "a/b/5" yield nothing.
    const QStringList teile = link.split(u'/', Qt::SkipEmptyParts);
    if (teile.size() != 2)
        return std::nullopt;
    bool zahl = false;
    const qint64 id = teile[1].toLongLong(&zahl);
    if (!zahl)
        return std::nullopt;
    return std::pair{teile[0], id};
}

void DispoGitter::_folge(const QString &link)
{
    const auto teile = linkTeile(link);
    if (!teile)
        return;
    NavigationController &navigation = m_container.read(navigationProvider.notifier());
    // A demand needs this grid's project besides its own id. A project has to be loaded before it
    // opens, so that case runs as a task in m_scope, with the id copied because these locals end
    // with the call. An unknown kind does nothing.
    const auto &[art, id] = *teile;
    if (art == QLatin1String("personal"))
        navigation.zeigeBedarf(id, m_projektId);
    else if (art == QLatin1String("freelancer"))
        navigation.zeigeFreelancer(id);
    else if (art == QLatin1String("projekte"))
        m_scope.starte([this, id = id] { return oeffneProjekt(id); });
}

QCoro::Task<> DispoGitter::oeffneProjekt(qint64 projektId)
{
    // Stays empty when loading fails; the end of the method then navigates by id alone.
    std::optional<Projekt> projekt;
    try {
        const ProjektDetail detail = co_await zukunft(m_container, projektDetailProvider(projektId));
        projekt = detail.projekt;
    } catch (const Abgebrochen &) {
        // A cancelled task must end here; the catch-all below would swallow the cancellation and
        // the code would go on to navigate.
        throw;
    } catch (...) {
        // Whatever failed, the project's page says it itself.
    }
    NavigationController &navigation = m_container.read(navigationProvider.notifier());
    if (projekt)
        navigation.oeffneProjekt(*projekt);
    else
        navigation.zeigeProjekt(projektId);
}

void DispoGitter::zeige(const Dispo &dispo)
{
    // Equal data leaves the widgets alone, so a poll without news does not disturb the sideways
    // scroll position or the focus.
    if (m_dispo && *m_dispo == dispo)
        return;
    m_dispo = dispo;
    baue();
}

// Needs m_dispo to be set; both callers see to that.
void DispoGitter::baue()
{
    // Both columns are emptied together, since rows left in one would push it out of step with the
    // other. m_tagesFlaeche and m_tage are replaced right after.
    leereLayout(m_namen);
    leereLayout(m_tagesPlatz);
    const Dispo &d = *m_dispo;
    // The days of this grid, scrolling sideways when the card is narrower than they are.
    m_tagesFlaeche = new QWidget;
    m_tage = new QVBoxLayout(m_tagesFlaeche);
    m_tage->setContentsMargins(0, 0, 0, 0);
    m_tage->setSpacing(0);
    // The corner cell is as high as the day header, so the first group starts level on both sides.
    m_namen->addWidget(dispoFesteZeile(QStringLiteral("Person · Gewerk"), Schrift::klein(), kopfHoehe,
                                       Qt::AlignLeft | Qt::AlignVCenter));
    m_tage->addWidget(new TageKopf(d.tage), 0, Qt::AlignLeft);
    // The key "offen" is more than a part of object names: _ziel() compares it to choose a bar's
    // target.
    fuegeGruppeHinzu(QStringLiteral("offen"), QStringLiteral("Noch zu besetzen"), d.offen);
    fuegeGruppeHinzu(QStringLiteral("crew"), QStringLiteral("Freelancer"), d.crew);
    fuegeGruppeHinzu(QStringLiteral("extern"), QStringLiteral("Externe Personen am Projekt"), d.extern_);
    // The roller gets the full width of all days, so it can tell when the card is narrower and
    // must scroll.
    auto *roller = new QuerRoller(m_tagesFlaeche, int(d.tage.size()) * tagBreite, 0, false);
    roller->setObjectName(QStringLiteral("dispo-tage"));
    m_tagesPlatz->addWidget(roller, 0, Qt::AlignTop);
}

void DispoGitter::fuegeGruppeHinzu(const QString &gruppe, const QString &label, const QList<DispoZeile> &zeilen)
{
    // An empty group gets neither heading nor band; leaving out just one of them would shift the
    // columns by 26 px.
    if (zeilen.isEmpty())
        return;
    TextStil fett = Schrift::klein();
    fett.schrift.setWeight(QFont::DemiBold);
    // The number counts rows, not bars: three people read "Freelancer · 3" however many bars they
    // have.
    auto *kopf = dispoFesteZeile(label + QStringLiteral(" · ") + QString::number(zeilen.size()), fett, gruppenHoehe,
                            Qt::AlignLeft | Qt::AlignVCenter);
    kopf->setObjectName(QStringLiteral("dispo-gruppe-") + gruppe);
    m_namen->addWidget(kopf);
    const int tage = int(m_dispo->tage.size());
    // The counterpart of the heading, at the same height, in the day column.
    m_tage->addWidget(new GruppenBand(tage), 0, Qt::AlignLeft);
    for (const DispoZeile &zeile : zeilen) {
        // Stays empty without a link, which makes the name plain text. Otherwise the link is
        // captured by value, since the row belongs to data that the next zeige() replaces.
        std::function<void()> zurZeile;
        if (!zeile.link.isEmpty())
            zurZeile = [this, link = zeile.link] { _folge(link); };
        auto *name = new NamensZelle(zeile, zurZeile);
        name->setObjectName(QStringLiteral("dispo-name-%1-%2").arg(gruppe).arg(zeile.id));
        m_namen->addWidget(name);
        auto *flaeche = new ZeilenFlaeche(m_dispo->tage, zeile.spuren);
        flaeche->setObjectName(QStringLiteral("dispo-zeile-%1-%2").arg(gruppe).arg(zeile.id));
        for (const DispoBlock &block : zeile.bloecke) {
            // Fixed at this point with the current edit right; a later change of the right reaches
            // the bar through a rebuild.
            const QString ziel = _ziel(gruppe, zeile, block, m_darfBearbeiten);
            std::function<void()> klick;
            if (!ziel.isEmpty())
                klick = [this, ziel] { _folge(ziel); };
            // The bar is a child of the row's box but in no layout, so its place is set by hand in
            // the box's coordinates. Bars on the same days stay apart through their spur.
            auto *balken = new DispoBalken(block, klick, flaeche);
            balken->setGeometry(balkenPlatz(block));
        }
        m_tage->addWidget(flaeche, 0, Qt::AlignLeft);
    }
}

QList<DispoBalken *> DispoGitter::balken() const
{
    // Before the first build there is no day area and the list is empty. The search is recursive,
    // as the bars are children of the row boxes and not of the area itself.
    return m_tagesFlaeche ? m_tagesFlaeche->findChildren<DispoBalken *>() : QList<DispoBalken *>();
}

DispoLegende::DispoLegende(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dispo-legende"));
    auto *fluss = new FliessLayout(14, 6, this);
    fluss->setContentsMargins(0, 0, 0, 0);
    // The first text is the key that blockFarbe() looks up, the second the label shown, and they
    // may differ: "offen" reads "unbesetzt (O)". A key missing from the colour table would show
    // the neutral surface.
    static const std::pair<const char *, const char *> eintraege[] = {
        {"besetzt", "besetzt (B)"},       {"angefragt", "angefragt (A)"},         {"offen", "unbesetzt (O)"},
        {"fremd", "anderes Projekt (F)"}, {"extern", "externe Person (E)"}, {"gesperrt", "nicht verfügbar"}};
    for (const auto &[art, label] : eintraege) {
        auto *eintrag = new QWidget;
        auto *reihe = new QHBoxLayout(eintrag);
        reihe->setContentsMargins(0, 0, 0, 0);
        reihe->setSpacing(5);
        reihe->addWidget(new Farbfeld(QString::fromLatin1(art)));
        // The label holds an umlaut and must be read as UTF-8; the keys are plain ASCII, for which
        // Latin-1 is enough.
        reihe->addWidget(textLabel(QString::fromUtf8(label), Schrift::klein()));
        fluss->addWidget(eintrag);
    }
    fluss->addWidget(textLabel(QStringLiteral("roter Rahmen = doppelt verplant"), Schrift::klein()));
}

} // namespace quorvel
