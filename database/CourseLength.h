#pragma once

#include <QString>

// The pool length of a session's course code, compared without case, in the
// unit of the course (yards stay yards); 50 for any other value.
float PoolLengthOfCourse(const QString& course);

// The course code of a pool length cut to a whole number: below 16 "SCM12",
// 16-24 "SCM16", 25-26 "SCM", 27-32 "SCY27", 33-49 "SCM33", from 50 "LCM".
QString CourseFromPoolLength(int length);
