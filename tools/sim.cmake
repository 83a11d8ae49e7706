# The standalone simulated interface box and radio.
