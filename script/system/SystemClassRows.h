// The system, service, file, media and network classes: this folder's rows of the built-in class catalogue.
#pragma once

// Enters this folder's rows, each at its fixed registry position.
void AddSystemClasses();
