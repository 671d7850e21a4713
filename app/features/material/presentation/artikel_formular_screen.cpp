/*
 * Loads in nested stages what the article form needs and builds the form in the innermost one.
 * Editing runs article, options, form; a new article runs options, price mode question, form. Each
 * stage is an AsyncView whose builder creates the next stage on its first result and gives back
 * the widget it already has on later ones. The stages share m_voll, m_optionen and m_dienst, which
 * have to be set before baueFormular reads them.
 */
#include "artikel_formular_screen.h"

#include "artikel_formular.h"
#include "material_providers.h"

#include "core/parse.h"
#include "core/ui/asyncview.h"

#include <QVBoxLayout>

namespace quorvel::material {

namespace {

const QString formularFehler = QStringLiteral("Das Formular konnte nicht geladen werden.");

} // namespace

ArtikelFormularScreen::ArtikelFormularScreen(std::optional<qint64> artikelId, bool dienst, std::optional<QString> preisart,
                                             QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_artikelId(artikelId), m_dienst(dienst), m_preisart(std::move(preisart))
{
    setObjectName(QStringLiteral("artikel-formular"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!m_artikelId) {
        layout->addWidget(optionenEbene(std::nullopt));
        return;
    }
    const ArtikelVollSchluessel schluessel{*m_artikelId};
    auto *artikel = new AsyncView<ArtikelVoll>(
        [this](const ArtikelVoll &voll, QWidget *bisher) -> QWidget * {
            m_voll = voll;
            if (bisher) {
                // m_formular is still null while the options load; the newer record then waits in
                // m_voll until baueFormular takes it.
                if (m_formular)
                    m_formular->setzeVoll(voll);
                return bisher;
            }
            // The loaded record overrules the flag given to the constructor, and has to do so
            // before the form is built and named from m_dienst.
            m_dienst = voll.istDienst();
            return optionenEbene(parse::asInt(voll.artikel.roh["supplier_id"]));
        },
        QStringLiteral("Der Artikel konnte nicht geladen werden."),
        [this, schluessel] { m_container.invalidate(artikelVollProvider(schluessel)); });
    artikel->beobachte(artikelVollProvider(schluessel), m_container);
    layout->addWidget(artikel);
}

QWidget *ArtikelFormularScreen::optionenEbene(std::optional<qint64> lieferant)
{
    const FormularSchluessel schluessel{lieferant};
    auto *optionen = new AsyncView<FormularOptionen>(
        [this](const FormularOptionen &o, QWidget *bisher) -> QWidget * {
            m_optionen = o;
            if (bisher) {
                if (m_formular)
                    m_formular->setzeOptionen(o);
                return bisher;
            }
            // m_voll is filled only on the editing path, so it tells the two cases apart here; the
            // form of an edited article gets no price mode.
            if (m_voll)
                return baueFormular(std::nullopt);
            // A new article asks whether the server knows price modes; the answer never fails.
            auto *preisarten = new AsyncView<bool>(
                [this](const bool &kennt, QWidget *frueher) -> QWidget * {
                    if (frueher)
                        return frueher;
                    // With support, a request for "sale" gives "sale" and no request gives "day";
                    // without support even a requested mode is dropped.
                    return baueFormular(kennt ? std::optional<QString>(m_preisart.value_or(QStringLiteral("day")))
                                              : std::nullopt);
                },
                formularFehler, [this] { m_container.invalidate(preisartKenntProvider); });
            preisarten->beobachte(preisartKenntProvider, m_container);
            return preisarten;
        },
        formularFehler, [this, schluessel] { m_container.invalidate(formularOptionenProvider(schluessel)); });
    optionen->beobachte(formularOptionenProvider(schluessel), m_container);
    return optionen;
}

// Built once: a reload of the article or of the options keeps what was typed.
QWidget *ArtikelFormularScreen::baueFormular(std::optional<QString> preisart)
{
    m_formular = new ArtikelFormular(m_optionen, m_voll, m_dienst, std::move(preisart), nullptr, m_container);
    // Keyed by the target: every service flag and requested price mode has its own form.
    m_formular->setObjectName(ArtikelFormular::schluessel(m_artikelId, m_dienst, m_preisart));
    return m_formular;
}

} // namespace quorvel::material
