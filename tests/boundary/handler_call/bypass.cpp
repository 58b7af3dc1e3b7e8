// A front end that bypasses FlightEvents: the check over this folder must fail.
void Bypass(taldrift::Form1& form) { form.Form_Paint(); }
