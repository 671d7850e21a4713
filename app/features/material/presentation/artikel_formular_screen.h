#pragma once

#include "core/providers/provider.h"
#include "features/material/models/artikelvoll.h"
#include "features/material/models/verwaltungsdaten.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace quorvel::material {

class ArtikelFormular;

// The target of the article form. Editing, it reads the full article and then the form's
// options with the article's stored supplier; new, the options and whether the server knows
// price modes. Each read has its spinner, its error text and its retry. A reload keeps the
// form and what was typed; only another target starts afresh. The shell shows it only to users
// with "items.edit".
class ArtikelFormularScreen : public QWidget
{
    Q_OBJECT
public:
    ArtikelFormularScreen(std::optional<qint64> artikelId, bool dienst, std::optional<QString> preisart,
                          QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    // The form, once everything has arrived.
    ArtikelFormular *formular() const { return m_formular; }

private:
    QWidget *optionenEbene(std::optional<qint64> lieferant);
    QWidget *baueFormular(std::optional<QString> preisart);

    ProviderContainer &m_container;
    std::optional<qint64> m_artikelId;
    bool m_dienst;
    std::optional<QString> m_preisart;
    std::optional<ArtikelVoll> m_voll;
    FormularOptionen m_optionen;
    ArtikelFormular *m_formular = nullptr;
};

} // namespace quorvel::material
