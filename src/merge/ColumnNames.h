// ColumnNames: what the column names of contact exports mean (mail programs, web mail, spreadsheets, phones; English, German, French, Spanish).
#pragma once
#include <QString>

namespace ColumnNames {

// What a column holds. The Or roles are settled by the other columns of the file (MergeMapping).
enum class Role {
    None,
    Field,              // names one of PersonalFields directly ("Address 1", "Phone 2")
    FullName,
    NameOrGiven,        // "Nombre": the given name beside a family-name column, else the whole name
    NameOrFamily,       // "Nom", "Name": the family name beside a given-name column, else the whole name
    Given,
    Middle,
    Family,
    Honorific,          // "Mr.", "Frau": never printed
    Suffix,
    TitleOrHonorific,   // "Title": the honorific beside a "Job Title" column, else the job title
    JobTitle,
    Company,
    Street,
    HouseNumber,        // "Hausnummer": follows the street
    Street2,
    Street3,
    City,
    Region,
    PostalCode,
    Country,
    WholeAddress,
    PhoneWork,
    Phone,              // a phone of no stated kind
    PhoneSecond,        // the second phone of a numbered list ("Phone 2 - Value")
    PhoneMobile,
    PhoneHome,
    PhoneOther,
    Fax,
    Email,
    EmailOther,
    Url,
};

// Which address, fax or phone a column belongs to; the work one is preferred.
enum class Place { Work, Any, Home, Other };

struct Meaning {
    Role role = Role::None;
    Place place = Place::Any;
    int field = -1;   // for Role::Field
};

// The meaning of a column name: case, spaces, punctuation and accents ignored.
Meaning Of(const QString& column);

// The name as compared: lower case letters and digits, accents dropped, "ß" as "ss".
QString Key(const QString& column);

} // namespace ColumnNames
