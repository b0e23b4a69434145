// The value, array, geometry and data classes: this folder's rows of the built-in class catalogue.
#pragma once

// Enters this folder's rows, each at its fixed registry position.
void AddValueClasses();
