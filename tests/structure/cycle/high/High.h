/*
 * Declares one int function without parameters and includes no other header.
 */
#pragma once

int high();
