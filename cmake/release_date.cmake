# The release date, KORVELIN_RELEASE_DATE (YYYY-MM-DD), and its midnight in seconds since 1970 (UTC),
# KORVELIN_RELEASE_EPOCH, which reproducible builds stamp their files with.
#
# The release date is the date of the changelog's newest entry, so that it is written down once. Its version is
# @PROJECT_VERSION@: a new release adds an entry above it and writes the number of the one before into that.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog.in newest_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT newest_trailer MATCHES ">  [A-Z][a-z][a-z], +([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog.in: no date in the newest entry's trailer line '${newest_trailer}'")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
if(month LESS 0)
  message(FATAL_ERROR "packaging/changelog.in: unknown month '${CMAKE_MATCH_2}' in '${newest_trailer}'")
endif()
math(EXPR month "${month} + 1")

# Days since 1970-01-01, counted in 400-year eras from 0000-03-01 so that a leap day falls last in its year; before
# the zeros are put in front, which math() would read as octal.
if(month LESS_EQUAL 2)
  math(EXPR march_year "${year} - 1")
  math(EXPR march_month "${month} + 9")
else()
  set(march_year ${year})
  math(EXPR march_month "${month} - 3")
endif()
math(EXPR era "${march_year} / 400")
math(EXPR year_of_era "${march_year} - ${era} * 400")
math(EXPR day_of_year "(153 * ${march_month} + 2) / 5 + ${day} - 1")
math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
math(EXPR KORVELIN_RELEASE_EPOCH "(${era} * 146097 + ${day_of_era} - 719468) * 86400")

foreach(part day month)
  if(${part} LESS 10)
    string(PREPEND ${part} 0)
  endif()
endforeach()
set(KORVELIN_RELEASE_DATE ${year}-${month}-${day})
