#pragma once

#include <QLatin1String>

namespace quorvel::einstellungen {

// The fixed addresses of the product. They live here and nowhere else.

// The product's domain: a bare firm name typed at sign-in becomes a sub-domain of it, and
// the trust question tells whether an address lies below it.
inline constexpr QLatin1String produktDomain{"quorvel.app"};

// The example address shown at sign-in: a firm's name under the product's domain, without
// "https://".
inline constexpr QLatin1String beispielServer{"musterfirma.quorvel.app"};

// The maker's own domain.
inline constexpr QLatin1String herstellerDomain{"quorvel.de"};

// The product website (host only; reached over https): the changelog "/api/changelog", the
// update feed "/appcast.xml" and the news page "/neu".
inline constexpr QLatin1String produktWebseite{"www.quorvel.app"};

// The phone web page, on which staff sign in from their phones (host only, for texts).
inline constexpr QLatin1String handySeite{"m.quorvel.app"};

// The server used while nobody has chosen one (canonical form).
inline constexpr QLatin1String standardServer{"https://server.quorvel.app"};

// A server under the maker's domain that has moved to the default address; a stored address
// that still names it is read as the default address (canonical form).
inline constexpr QLatin1String alteAdresse{"https://server.quorvel.de"};

// The web site whose catalogue shows the firm's articles by category (named in the category
// form's hint).
inline constexpr QLatin1String webKatalogHost{"www.quorvel.de"};

// The public map service whose directions page the route to a place of work opens (scheme and
// host; the path "/maps/dir/" follows).
inline constexpr QLatin1String kartenDienst{"https://www.google.com"};

// The service under which the app's entries are kept in the system keychain.
inline constexpr QLatin1String schluesselbundDienst{"Quorvel"};

} // namespace quorvel::einstellungen
