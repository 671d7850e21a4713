#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/belege/models/beleg.h"
#include "features/belege/presentation/belege_aktion.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace quorvel {

class AuswahlFeld;
class Laeufe;
class DatumFeld;
class FliessLayout;
class Knopf;
class TextKnopf;

// Reloads what a change of a document affects: the document (when given), the project's
// documents, the project, its positions and the documents list.
void belegeNeuLaden(ProviderContainer &container, qint64 projektId, std::optional<qint64> belegId = std::nullopt);

// The form with which a user who may create documents gives the project a document with a fixed
// number. It keeps its values while the tab's data refreshes and after fixing.
class BelegAnlegen final : public QWidget
{
    Q_OBJECT
public:
    BelegAnlegen(qint64 projektId, const ProjektBelege &belege, QWidget *parent = nullptr,
                 ProviderContainer &container = ProviderContainer::aktuell());

    // The tab's data anew (a tick, a reload): the choices follow, the values stay.
    void setzeDaten(const ProjektBelege &belege);

private:
    void baue();
    void zeigeWerte();
    void vorschau(const QString &art, const QString &text);
    QCoro::Task<> festschreiben();

    qint64 m_projektId;
    ProjektBelege m_belege;
    ProviderContainer &m_container;
    TaskScope m_scope;
    // The values of the form.
    QString m_art;
    std::optional<QString> m_datum;
    QString m_bezug = QStringLiteral("auto");
    std::optional<QString> m_gueltigBis;
    QString m_sprache;
    bool m_beschaeftigt = false;
    std::optional<QString> m_vorschauArt;
    std::shared_ptr<belege_aktion::Schluesselpfand> m_pfand = std::make_shared<belege_aktion::Schluesselpfand>();

    AuswahlFeld *m_artFeld = nullptr;
    DatumFeld *m_datumFeld = nullptr;
    DatumFeld *m_gueltigFeld = nullptr;
    AuswahlFeld *m_bezugFeld = nullptr;
    AuswahlFeld *m_spracheFeld = nullptr;
    Knopf *m_vergeben = nullptr;
    QList<std::pair<QString, TextKnopf *>> m_vorschauen;
};

// The project page's tab "Dokumente": the project's documents and, for those who may, the
// creation form below them.
class ProjektBelegeInhalt final : public QWidget
{
    Q_OBJECT
public:
    explicit ProjektBelegeInhalt(qint64 projektId, QWidget *parent = nullptr,
                                 ProviderContainer &container = ProviderContainer::aktuell());

private:
    QWidget *zeige(const ProjektBelege &belege, QWidget *bisher);

    qint64 m_projektId;
    ProviderContainer &m_container;
    bool m_darfAnlegen = false;
    Laeufe *m_pdf = nullptr; // the rows' PDF downloads, which outlive a refresh of their row
};

} // namespace quorvel
