// ColumnNames: what the column names of contact exports mean (mail programs, web mail, spreadsheets, phones; English, German, French, Spanish).
#include "merge/ColumnNames.h"
#include "objects/qrcode/PersonalFields.h"
#include <QHash>

namespace ColumnNames {

namespace {

// One row of the name table: a column name in its normalised form and what a column of that name
// holds. Table() reads the rows only once, when it copies them into its hash, so their order
// matters only where two rows share a key.
struct Entry {
    // Must be plain ASCII in exactly the shape Key() produces: lower case, only letters and
    // digits, accents stripped, ß written as ss. Table() stores it through fromLatin1 unchanged
    // and Of() looks up Key(column), so a row written as "e-mail" or "Straße" could never match.
    // For example, the heading "Straße geschäftlich" reaches the row "strassegeschaftlich".
    const char* key;   // as Key() gives it
    // What the column holds. Many keys share one role: "zip", "plz", "codepostal" and
    // "codigopostal" all give PostalCode, so the role, not the key, is what callers act on.
    Role role;
    // Which address, number or mail the column belongs to: Any for names with no stated kind,
    // Work, Home or Other for the rest. Role and place are set independently: "businessphone2" and
    // "telefongeschaftlich2" keep the role PhoneWork but carry Other, so a second work number is
    // not put in the same place as the first.
    Place place;
};

using R = Role;
using P = Place;

// Names seen in the exports of desktop mail programs (in their English, German, French and Spanish
// versions), web-mail contact exports, spreadsheet address lists and phone contact exports.
const Entry kNames[] = {
    // Names
    {"name", R::NameOrFamily, P::Any}, {"fullname", R::FullName, P::Any}, {"displayname", R::FullName, P::Any},
    {"fn", R::FullName, P::Any}, {"contact", R::FullName, P::Any}, {"contactname", R::FullName, P::Any},
    {"formattedname", R::FullName, P::Any}, {"person", R::FullName, P::Any}, {"anzeigename", R::FullName, P::Any},
    {"vollername", R::FullName, P::Any}, {"vollstandigername", R::FullName, P::Any}, {"kontakt", R::FullName, P::Any},
    {"nomcomplet", R::FullName, P::Any}, {"nomaafficher", R::FullName, P::Any}, {"nombrecompleto", R::FullName, P::Any},
    {"nombreparamostrar", R::FullName, P::Any}, {"nombre", R::NameOrGiven, P::Any}, {"nom", R::NameOrFamily, P::Any},
    {"firstname", R::Given, P::Any}, {"givenname", R::Given, P::Any}, {"first", R::Given, P::Any},
    {"forename", R::Given, P::Any}, {"vorname", R::Given, P::Any}, {"prenom", R::Given, P::Any},
    {"primernombre", R::Given, P::Any}, {"middlename", R::Middle, P::Any}, {"middle", R::Middle, P::Any},
    {"additionalname", R::Middle, P::Any}, {"weiterevornamen", R::Middle, P::Any}, {"deuxiemeprenom", R::Middle, P::Any},
    {"segundonombre", R::Middle, P::Any}, {"lastname", R::Family, P::Any}, {"surname", R::Family, P::Any},
    {"familyname", R::Family, P::Any}, {"last", R::Family, P::Any}, {"nachname", R::Family, P::Any},
    {"familienname", R::Family, P::Any}, {"nomdefamille", R::Family, P::Any}, {"apellido", R::Family, P::Any},
    {"apellidos", R::Family, P::Any}, {"nameprefix", R::Honorific, P::Any}, {"prefix", R::Honorific, P::Any},
    {"salutation", R::Honorific, P::Any}, {"honorific", R::Honorific, P::Any}, {"anrede", R::Honorific, P::Any},
    {"civilite", R::Honorific, P::Any}, {"tratamiento", R::Honorific, P::Any}, {"namesuffix", R::Suffix, P::Any},
    {"suffix", R::Suffix, P::Any}, {"suffixe", R::Suffix, P::Any}, {"sufijo", R::Suffix, P::Any},
    // Job title and company
    {"title", R::TitleOrHonorific, P::Any}, {"titel", R::TitleOrHonorific, P::Any}, {"titre", R::TitleOrHonorific, P::Any},
    {"titulo", R::TitleOrHonorific, P::Any}, {"jobtitle", R::JobTitle, P::Any}, {"position", R::JobTitle, P::Any},
    {"role", R::JobTitle, P::Any}, {"job", R::JobTitle, P::Any}, {"organizationtitle", R::JobTitle, P::Any},
    {"organization1title", R::JobTitle, P::Any}, {"berufsbezeichnung", R::JobTitle, P::Any},
    {"funktion", R::JobTitle, P::Any}, {"arbeitstitel", R::JobTitle, P::Any}, {"fonction", R::JobTitle, P::Any},
    {"poste", R::JobTitle, P::Any}, {"cargo", R::JobTitle, P::Any}, {"puesto", R::JobTitle, P::Any},
    {"company", R::Company, P::Any}, {"companyname", R::Company, P::Any}, {"organization", R::Company, P::Any},
    {"organisation", R::Company, P::Any}, {"org", R::Company, P::Any}, {"firm", R::Company, P::Any},
    {"business", R::Company, P::Any}, {"employer", R::Company, P::Any}, {"organizationname", R::Company, P::Any},
    {"organization1name", R::Company, P::Any}, {"firma", R::Company, P::Any}, {"unternehmen", R::Company, P::Any},
    {"societe", R::Company, P::Any}, {"entreprise", R::Company, P::Any}, {"organizacion", R::Company, P::Any},
    {"empresa", R::Company, P::Any}, {"compania", R::Company, P::Any},
    // Addresses of no stated kind
    {"street", R::Street, P::Any}, {"streetaddress", R::Street, P::Any}, {"address", R::Street, P::Any},
    {"addressline1", R::Street, P::Any}, {"address1street", R::Street, P::Any}, {"strasse", R::Street, P::Any},
    {"adresse", R::Street, P::Any}, {"rue", R::Street, P::Any}, {"direccion", R::Street, P::Any},
    {"calle", R::Street, P::Any}, {"hausnummer", R::HouseNumber, P::Any}, {"hausnr", R::HouseNumber, P::Any},
    {"housenumber", R::HouseNumber, P::Any}, {"street2", R::Street2, P::Any}, {"addressline2", R::Street2, P::Any},
    {"address1extendedaddress", R::Street2, P::Any}, {"street3", R::Street3, P::Any},
    {"addressline3", R::Street3, P::Any}, {"city", R::City, P::Any}, {"town", R::City, P::Any},
    {"locality", R::City, P::Any}, {"address1city", R::City, P::Any}, {"ort", R::City, P::Any},
    {"stadt", R::City, P::Any}, {"wohnort", R::City, P::Any}, {"ville", R::City, P::Any}, {"ciudad", R::City, P::Any},
    {"localidad", R::City, P::Any}, {"poblacion", R::City, P::Any}, {"state", R::Region, P::Any},
    {"province", R::Region, P::Any}, {"region", R::Region, P::Any}, {"county", R::Region, P::Any},
    {"address1region", R::Region, P::Any}, {"bundesland", R::Region, P::Any}, {"etat", R::Region, P::Any},
    {"provincia", R::Region, P::Any}, {"estado", R::Region, P::Any}, {"zip", R::PostalCode, P::Any},
    {"zipcode", R::PostalCode, P::Any}, {"postalcode", R::PostalCode, P::Any}, {"postcode", R::PostalCode, P::Any},
    {"address1postalcode", R::PostalCode, P::Any}, {"plz", R::PostalCode, P::Any},
    {"postleitzahl", R::PostalCode, P::Any}, {"codepostal", R::PostalCode, P::Any}, {"cp", R::PostalCode, P::Any},
    {"codigopostal", R::PostalCode, P::Any}, {"country", R::Country, P::Any}, {"countryregion", R::Country, P::Any},
    {"address1country", R::Country, P::Any}, {"land", R::Country, P::Any}, {"pays", R::Country, P::Any},
    {"pais", R::Country, P::Any}, {"address1formatted", R::WholeAddress, P::Any},
    {"fulladdress", R::WholeAddress, P::Any}, {"postaladdress", R::WholeAddress, P::Any},
    // Work addresses
    {"businessstreet", R::Street, P::Work}, {"businessaddress", R::Street, P::Work}, {"workaddress", R::Street, P::Work},
    {"workstreet", R::Street, P::Work}, {"strassegeschaftlich", R::Street, P::Work},
    {"dienstlichadresse", R::Street, P::Work}, {"ruebureau", R::Street, P::Work},
    {"rueprofessionnelle", R::Street, P::Work}, {"calledeltrabajo", R::Street, P::Work},
    {"businessstreet2", R::Street2, P::Work}, {"workaddress2", R::Street2, P::Work},
    {"strassegeschaftlich2", R::Street2, P::Work}, {"dienstlichadresse2", R::Street2, P::Work},
    {"ruebureau2", R::Street2, P::Work}, {"calledeltrabajo2", R::Street2, P::Work},
    {"businessstreet3", R::Street3, P::Work}, {"strassegeschaftlich3", R::Street3, P::Work},
    {"ruebureau3", R::Street3, P::Work}, {"calledeltrabajo3", R::Street3, P::Work},
    {"businesscity", R::City, P::Work}, {"workcity", R::City, P::Work}, {"ortgeschaftlich", R::City, P::Work},
    {"dienstlichort", R::City, P::Work}, {"villebureau", R::City, P::Work}, {"ciudaddetrabajo", R::City, P::Work},
    {"businessstate", R::Region, P::Work}, {"workstate", R::Region, P::Work},
    {"regiongeschaftlich", R::Region, P::Work}, {"dienstlichbundesland", R::Region, P::Work},
    {"etatprovbureau", R::Region, P::Work}, {"provinciaoestadodetrabajo", R::Region, P::Work},
    {"businesspostalcode", R::PostalCode, P::Work}, {"workzipcode", R::PostalCode, P::Work},
    {"workzip", R::PostalCode, P::Work}, {"workpostalcode", R::PostalCode, P::Work},
    {"postleitzahlgeschaftlich", R::PostalCode, P::Work}, {"dienstlichplz", R::PostalCode, P::Work},
    {"codepostalbureau", R::PostalCode, P::Work}, {"codigopostaldeltrabajo", R::PostalCode, P::Work},
    {"businesscountryregion", R::Country, P::Work}, {"businesscountry", R::Country, P::Work},
    {"workcountry", R::Country, P::Work}, {"landregiongeschaftlich", R::Country, P::Work},
    {"dienstlichland", R::Country, P::Work}, {"paysregionbureau", R::Country, P::Work},
    {"paisoregiondeltrabajo", R::Country, P::Work},
    // Home and other addresses
    {"homestreet", R::Street, P::Home}, {"homeaddress", R::Street, P::Home}, {"strasseprivat", R::Street, P::Home},
    {"privatadresse", R::Street, P::Home}, {"ruedomicile", R::Street, P::Home}, {"calleparticular", R::Street, P::Home},
    {"homestreet2", R::Street2, P::Home}, {"homeaddress2", R::Street2, P::Home}, {"strasseprivat2", R::Street2, P::Home},
    {"privatadresse2", R::Street2, P::Home}, {"homestreet3", R::Street3, P::Home}, {"homecity", R::City, P::Home},
    {"ortprivat", R::City, P::Home}, {"privatort", R::City, P::Home}, {"villedomicile", R::City, P::Home},
    {"ciudadparticular", R::City, P::Home}, {"homestate", R::Region, P::Home}, {"regionprivat", R::Region, P::Home},
    {"privatbundesland", R::Region, P::Home}, {"homepostalcode", R::PostalCode, P::Home},
    {"homezipcode", R::PostalCode, P::Home}, {"homezip", R::PostalCode, P::Home},
    {"postleitzahlprivat", R::PostalCode, P::Home}, {"privatplz", R::PostalCode, P::Home},
    {"codepostaldomicile", R::PostalCode, P::Home}, {"codigopostalparticular", R::PostalCode, P::Home},
    {"homecountryregion", R::Country, P::Home}, {"homecountry", R::Country, P::Home},
    {"landregionprivat", R::Country, P::Home}, {"privatland", R::Country, P::Home},
    {"otherstreet", R::Street, P::Other}, {"address2street", R::Street, P::Other}, {"othercity", R::City, P::Other},
    {"address2city", R::City, P::Other}, {"otherstate", R::Region, P::Other}, {"address2region", R::Region, P::Other},
    {"otherpostalcode", R::PostalCode, P::Other}, {"address2postalcode", R::PostalCode, P::Other},
    {"othercountryregion", R::Country, P::Other}, {"address2country", R::Country, P::Other},
    // Phones
    {"workphone", R::PhoneWork, P::Work}, {"businessphone", R::PhoneWork, P::Work}, {"officephone", R::PhoneWork, P::Work},
    {"work", R::PhoneWork, P::Work}, {"companymainphone", R::PhoneWork, P::Work}, {"businessphone2", R::PhoneWork, P::Other},
    {"telefongeschaftlich", R::PhoneWork, P::Work}, {"telefongeschaftlich2", R::PhoneWork, P::Other},
    {"teldienstlich", R::PhoneWork, P::Work}, {"telefondienstlich", R::PhoneWork, P::Work},
    {"telefonburo", R::PhoneWork, P::Work}, {"telefonarbeit", R::PhoneWork, P::Work},
    {"telephonebureau", R::PhoneWork, P::Work}, {"telephoneprofessionnel", R::PhoneWork, P::Work},
    {"telefonodeltrabajo", R::PhoneWork, P::Work}, {"telefonodeltrabajo2", R::PhoneWork, P::Other},
    {"telefonotrabajo", R::PhoneWork, P::Work}, {"phone", R::Phone, P::Any}, {"telephone", R::Phone, P::Any},
    {"tel", R::Phone, P::Any}, {"phonenumber", R::Phone, P::Any}, {"primaryphone", R::Phone, P::Any},
    {"mainphone", R::Phone, P::Any}, {"phone1value", R::Phone, P::Any}, {"telefon", R::Phone, P::Any},
    {"telefonnummer", R::Phone, P::Any}, {"telefono", R::Phone, P::Any}, {"phone2value", R::PhoneSecond, P::Any},
    {"mobile", R::PhoneMobile, P::Any}, {"mobilephone", R::PhoneMobile, P::Any}, {"cell", R::PhoneMobile, P::Any},
    {"cellphone", R::PhoneMobile, P::Any}, {"cellular", R::PhoneMobile, P::Any}, {"mobilenumber", R::PhoneMobile, P::Any},
    {"handy", R::PhoneMobile, P::Any}, {"mobil", R::PhoneMobile, P::Any}, {"mobiltelefon", R::PhoneMobile, P::Any},
    {"mobiltelnr", R::PhoneMobile, P::Any}, {"mobilfunk", R::PhoneMobile, P::Any}, {"portable", R::PhoneMobile, P::Any},
    {"telephonemobile", R::PhoneMobile, P::Any}, {"telmobile", R::PhoneMobile, P::Any}, {"movil", R::PhoneMobile, P::Any},
    {"telefonomovil", R::PhoneMobile, P::Any}, {"celular", R::PhoneMobile, P::Any},
    {"telefonocelular", R::PhoneMobile, P::Any}, {"homephone", R::PhoneHome, P::Home}, {"home", R::PhoneHome, P::Home},
    {"telefonprivat", R::PhoneHome, P::Home}, {"telprivat", R::PhoneHome, P::Home},
    {"telephonedomicile", R::PhoneHome, P::Home}, {"telefonoparticular", R::PhoneHome, P::Home},
    {"otherphone", R::PhoneOther, P::Other}, {"homephone2", R::PhoneOther, P::Other},
    {"weiterestelefon", R::PhoneOther, P::Other}, {"autretelephone", R::PhoneOther, P::Other},
    {"otrotelefono", R::PhoneOther, P::Other},
    // Fax
    {"fax", R::Fax, P::Any}, {"faxnumber", R::Fax, P::Any}, {"faxnummer", R::Fax, P::Any}, {"telefax", R::Fax, P::Any},
    {"telecopie", R::Fax, P::Any}, {"businessfax", R::Fax, P::Work}, {"workfax", R::Fax, P::Work},
    {"faxgeschaftlich", R::Fax, P::Work}, {"faxdienstlich", R::Fax, P::Work}, {"telecopiebureau", R::Fax, P::Work},
    {"faxdeltrabajo", R::Fax, P::Work}, {"homefax", R::Fax, P::Home}, {"faxprivat", R::Fax, P::Home},
    {"faxparticular", R::Fax, P::Home}, {"otherfax", R::Fax, P::Other},
    // E-mail
    {"email", R::Email, P::Any}, {"emailaddress", R::Email, P::Any}, {"mail", R::Email, P::Any},
    {"email1", R::Email, P::Any}, {"primaryemail", R::Email, P::Any}, {"email1value", R::Email, P::Any},
    {"emailadresse", R::Email, P::Any}, {"primareemailadresse", R::Email, P::Any}, {"courriel", R::Email, P::Any},
    {"adressedemessagerie", R::Email, P::Any}, {"adresseemail", R::Email, P::Any}, {"correo", R::Email, P::Any},
    {"correoelectronico", R::Email, P::Any}, {"direcciondecorreoelectronico", R::Email, P::Any},
    {"email2address", R::EmailOther, P::Other}, {"email2", R::EmailOther, P::Other},
    {"secondaryemail", R::EmailOther, P::Other}, {"email2value", R::EmailOther, P::Other},
    {"email3address", R::EmailOther, P::Other}, {"sekundareemailadresse", R::EmailOther, P::Other},
    {"email2adresse", R::EmailOther, P::Other}, {"adressedemessagerie2", R::EmailOther, P::Other},
    {"direcciondecorreoelectronico2", R::EmailOther, P::Other},
    // Web
    {"url", R::Url, P::Any}, {"website", R::Url, P::Any}, {"web", R::Url, P::Any}, {"homepage", R::Url, P::Any},
    {"webpage", R::Url, P::Any}, {"www", R::Url, P::Any}, {"webpage1", R::Url, P::Any},
    {"website1value", R::Url, P::Any}, {"businesswebsite", R::Url, P::Work}, {"personalwebsite", R::Url, P::Home},
    {"webseite", R::Url, P::Any}, {"webseite1", R::Url, P::Any}, {"internetseite", R::Url, P::Any},
    {"siteweb", R::Url, P::Any}, {"pageweb", R::Url, P::Any}, {"paginaweb", R::Url, P::Any},
    {"sitioweb", R::Url, P::Any},
    // Another mail program's French and Spanish exports
    {"nombremostrado", R::FullName, P::Any},
    {"adresseelectroniqueprincipale", R::Email, P::Any}, {"correoelectronicoprincipal", R::Email, P::Any},
    {"adresseelectroniquesecondaire", R::EmailOther, P::Other}, {"correoelectronicosecundario", R::EmailOther, P::Other},
    {"telprofessionnel", R::PhoneWork, P::Work}, {"telpersonnel", R::PhoneHome, P::Home},
    {"numerodefax", R::Fax, P::Any}, {"numerodemovil", R::PhoneMobile, P::Any},
    {"adresseprofessionnelle", R::Street, P::Work}, {"villeprofessionnelle", R::City, P::Work},
    {"codepostalprofessionnel", R::PostalCode, P::Work}, {"paysprofessionnel", R::Country, P::Work},
    {"direcciondeltrabajo", R::Street, P::Work}, {"ciudaddeltrabajo", R::City, P::Work},
    {"provinciadeltrabajo", R::Region, P::Work}, {"paisdeltrabajo", R::Country, P::Work},
    {"puestodetrabajo", R::JobTitle, P::Any},
};

// Builds the lookup from normalised column name to Meaning on the first call and returns the same
// hash on every later call. Rows of kNames get the field index -1. The labels and keys of the
// personal merge fields get Role::Field with their own field index. Of() is the only caller in
// this file.
const QHash<QString, Meaning>& Table()
{
    // A function-local static set up by an immediately invoked lambda. C++ runs the lambda once,
    // on the first call, and makes concurrent first callers wait until it returns, so no caller
    // sees a half-built table. The hash then lives until the program ends, which is what makes
    // returning a reference to it sound.
    static const QHash<QString, Meaning> table = [] {
        // Filled as a local and returned by the lambda, so the static itself can be const and is
        // never changed after construction.
        QHash<QString, Meaning> t;
        // Rows go in array order. QHash::insert replaces the value of a key already present, so if
        // two rows ever shared a key, the later row would decide its meaning.
        for (const Entry& e : kNames)
            t.insert(QString::fromLatin1(e.key), Meaning{e.role, e.place, -1});
        // The fields' own labels and keys ("Address 1", "EMail", "Phone1") name their fields.
        for (int f = 0; f < PersonalFields::kMergeCount; ++f)
            for (const QString& name : {PersonalFields::Label(f), PersonalFields::Key(f)})
                if (!t.contains(Key(name)) || Key(name).endsWith(QLatin1Char('1')) || Key(name).endsWith(QLatin1Char('2'))
                    || Key(name).endsWith(QLatin1Char('3')))
                    t.insert(Key(name), Meaning{Role::Field, Place::Any, f});
        // By here each field index f from 0 to kMergeCount - 1 has had its label and its key added
        // under their Key() form. A key that a kNames row already holds is left alone unless it
        // ends in 1, 2 or 3. So a name that normalises to something new, say "phone1", becomes
        // Role::Field with index f. A name normalising to a digit-ended key such as "email2" would
        // take that key over from its EmailOther row. Among fields, the first one keeps a shared
        // key without a trailing digit, while the last one wins a key that ends in 1, 2 or 3.
        return t;
    }();
    // Callers may keep the reference for as long as they like, since the hash is a static that
    // outlives every call.
    return table;
}

} // namespace

// Reduces a column heading to the form used as table key. It applies Unicode NFD, keeps only
// letters and digits, lower-cases them and spells ß as ss. Case, spaces, punctuation and accents
// therefore never change a match: "E-Mail Address", "e-mail address" and "EmailAddress" all give
// "emailaddress". Digits stay, so "Address 1" gives "address1", which is a different key from
// "address".
QString Key(const QString& column)
{
    // Collects only the kept characters. A heading with no letter or digit at all, such as "--",
    // comes back empty.
    QString out;
    // Only a capacity hint. The result is usually shorter, because spaces, punctuation and accent
    // marks drop out. Each ß adds one character beyond the input length, and QString simply grows
    // for it.
    out.reserve(column.size());
    // NFD splits an accented letter into its base letter followed by a combining mark, for example
    // "é" into "e" and U+0301. The mark is neither letter nor number, so the test below drops it.
    // This turns "Société" into "societe" and "Dirección de correo electrónico" into
    // "direcciondecorreoelectronico".
    for (const QChar c : column.normalized(QString::NormalizationForm_D)) {
        // ß has no decomposition under NFD and would otherwise pass the letter test as it is,
        // leaving "Straße" as "straße". Writing it as two letters lets German headings reach the
        // table rows, which spell it ss: "Straße" gives "strasse", and "Postleitzahl (privat)"
        // gives "postleitzahlprivat".
        if (c == QChar(0x00DF))
            out += QStringLiteral("ss");
        else if (c.isLetterOrNumber())
            out += c.toLower();
    }
    // Returned by value. The same heading always gives the same key, which Table() relies on when
    // it stores field labels and Of() relies on when it looks them up.
    return out;
}

// Normalises the heading and looks it up. A heading with neither a row nor a field name gets
// QHash's default-constructed Meaning, so callers tell "not recognised" apart by that value's
// contents. For example, "Telefon (geschäftlich)" becomes "telefongeschaftlich" and yields
// PhoneWork, Work and field index -1.
Meaning Of(const QString& column) { return Table().value(Key(column)); }

} // namespace ColumnNames
